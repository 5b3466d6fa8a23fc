#include "core/viewing/save_displayed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"
#include "core/library/photo_list.h"
#include "core/library/photo_source.h"
#include "core/text/atomic_file.h"
#include "core/text/text_file.h"
#include "core/viewing/bmp_writer.h"
#include "core/viewing/jpeg_encoder.h"
#include "core/viewing/photo_info.h"
#include "core/viewing/saved_jpeg_header.h"

namespace lumika {

namespace {

namespace fs = std::filesystem;

// Runs a step at the end of the scope, whichever way the command leaves it.
template <typename F>
class AtExit {
 public:
  explicit AtExit(F f) : f_(std::move(f)) {}
  ~AtExit() {
    if (armed) f_();
  }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;
  bool armed = true;

 private:
  F f_;
};

// Copies src into dst with its top-left corner at (x, y), clipped to dst.
void paste(Bitmap& dst, const Bitmap& src, int x, int y) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + src.width(), dst.width());
  const int y1 = std::min(y + src.height(), dst.height());
  if (x1 <= x0 || y1 <= y0) return;
  for (int row = y0; row < y1; ++row)
    std::memcpy(dst.row(row) + 3 * x0, src.row(row - y) + 3 * (x0 - x),
                static_cast<size_t>(x1 - x0) * 3);
}

// The header of the saved JPEG: the photo's Exif block when it is to be carried over and can
// be read (from the archive member for a photo inside a ZIP archive), else FF D8.
std::string jpegHeader(const SaveCommand& c, uint32_t width, uint32_t height) {
  const std::string plain = "\xFF\xD8";
  if (c.settings.saveExif != 1) return plain;
  const PhotoSource source(joinPath(c.displayed.folder, c.displayed.fileName), c.tempDir);
  if (!source.found()) return plain;
  const std::string photo = source.photoFile();
  const PhotoInfoResult info = readPhotoInfo(photo);
  if (!info.ok() || info.info.exif.app1Length == 0) return plain;
  const int fd = ::open(photo.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return plain;
  std::string header = savedJpegHeader(FileReader(fd), info.info.exif, width, height);
  ::close(fd);
  return header;
}

// The file chosen is the photo in the view (or, for a Lumika-format file, its source).
bool isShownPhoto(const SaveCommand& c, const std::string& chosen) {
  const std::string entry = joinPath(c.displayed.folder, c.displayed.fileName);
  for (const std::string& shown : {entry, lmkSourcePath(entry)}) {
    std::error_code ec;
    if (fs::equivalent(chosen, shown, ec)) return true;
  }
  return false;
}

// The names a save writes: photos of the kinds the save makes.
bool isSavedPhotoName(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "bmp";
}

// The temporaries that earlier saves into this folder left when they were killed before
// their rename: the one of this very name, and those of other saved photos. A folder is looked
// through at the first save into it in a run: this run's own saves leave nothing behind, and
// what another copy of the program, killed meanwhile, left there waits for the next run.
void removeStaleSaves(const std::string& file) {
  static std::mutex lock;
  static std::set<std::string> cleared;
  const std::string folder = fs::path(file).parent_path().string();
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!cleared.insert(folder).second) return;
  }
  removeStaleSaveFiles(file);
  removeStaleTemporaries(folder, isSavedPhotoName);
}

// The file, whole or not at all: written under a temporary name in its folder, flushed and
// renamed into place. A JPEG's stream goes straight from the encoder into that temporary,
// after the header; nothing is written anywhere else.
bool writePicture(const SaveCommand& c, const SaveOptions& options, const Bitmap& picture,
                  const std::string& file, std::string* error) {
  removeStaleSaves(file);
  auto fail = [&](const std::string& why) {
    if (error) *error = file + ": " + why;
    return false;
  };
  if (options.format == 2) {
    std::string why;
    return writeFileAtomic(file, encodeBmp24(picture), &why) || fail(why);
  }
  // The header first: an archive member extracted for it is gone before the encoder writes.
  const std::string header = jpegHeader(c, static_cast<uint32_t>(picture.width()),
                                        static_cast<uint32_t>(picture.height()));
  AtomicFileWriter out(file);
  if (!out.write(header)) return fail(out.error());
  std::string why;
  // The encoder's own start-of-image marker is in the header.
  if (!encodeJpegTo(out.fd(), picture, jpegQuality(options.qualityStep), false, &why)) {
    out.abandon();
    return fail(why);
  }
  return out.commit() || fail(out.error());
}

}  // namespace

MessageLines sameAsShownPhotoLines() {
  return {"表示中の写真と同じファイルには保存できません。",
          "別のファイル名を指定してください。"};
}

Bitmap savedPicture(const Bitmap& view, const SaveRegion& region,
                    const std::vector<ShownComment>& comments) {
  Bitmap picture(std::max(region.width, 1), std::max(region.height, 1));
  picture.fill({0, 0, 0});
  paste(picture, view, -region.left, -region.top);
  for (const ShownComment& comment : comments) {
    const Bitmap image = Bitmap::fromImage(comment.image);
    // Where the view shows it, moved inside the picture when cut bars would cut it off.
    const int x = std::clamp(comment.x - region.left, 0,
                             std::max(picture.width() - image.width(), 0));
    const int y = std::clamp(comment.y - region.top, 0,
                             std::max(picture.height() - image.height(), 0));
    paste(picture, image, x, y);
  }
  return picture;
}

SaveOutcome SaveDisplayedPhoto(SaveCommand& c) {
  SaveDisplayedHost& host = c.host;
  SaveOptions options = saveOptionsOf(c.settings);
  if (!host.runSaveForm(options)) return SaveOutcome::kNotSaved;
  storeSaveOptions(options, c.settings);
  host.saveSettings();
  if (options.format != 1 && options.format != 2) return SaveOutcome::kNotSaved;

  bool highQualityForSave = false;
  if (host.fastMode() &&
      c.prompter.AskYesNo({"現在、写真が「高速モード」で表示されています。",
                           "「高画質モード」で表示してから保存しますか？"}) == 1) {
    highQualityForSave = true;
    host.renderForSave(true);
  }
  AtExit backToFast([&] {
    if (highQualityForSave) host.renderForSave(false);
  });

  const SaveViewState view = host.viewState();
  SaveRegion region = saveRegionOf(view, options.wholeZoomedPhoto);
  if (!options.wholeZoomedPhoto && region.hasBars() &&
      c.prompter.AskYesNo({"画像に非表示部分（縦横比の関係でできた黒い部分）", "があります。",
                           "この部分をカットして保存しますか？"}) != 1)
    region = withBarsKept(view);

  const std::string suffix = saveSuffix(options.format, options.upperCaseExt);
  const std::string shownName = lmkSourcePath(c.displayed.fileName);
  const bool wholeTitle = options.wholeZoomedPhoto && view.panoramaMode == 0;
  const std::optional<std::string> chosen = host.askSaveFileName(
      {c.lastSaveFolder, proposedSaveName(shownName, suffix), suffix.substr(suffix.size() - 3),
       saveDialogTitle(suffix, wholeTitle)});
  if (!chosen) {
    host.repaint();
    return SaveOutcome::kNotSaved;
  }
  c.lastSaveFolder = folder_path::parent(*chosen);
  if (isShownPhoto(c, *chosen)) {
    c.prompter.ShowMessageLines(sameAsShownPhotoLines());
    return SaveOutcome::kNotSaved;
  }

  host.setBusy(true);
  AtExit notBusy([&] { host.setBusy(false); });
  Bitmap picture;
  const Bitmap* saved = &picture;
  if (region.wholeZoom) {
    if (!host.wholeZoomedPicture(picture) || picture.empty()) {
      host.showErrorBox("拡大した写真を保存するためのメモリが足りません。\n" + *chosen);
      return SaveOutcome::kFailed;
    }
  } else {
    std::vector<ShownComment> comments;
    if ((!options.wholeZoomedPhoto || view.panoramaMode != 0) && options.includeComment &&
        c.settings.commentDisplay != 0)
      comments = host.shownComments();
    const Bitmap& shown = host.viewPicture();
    // The whole view without comments is saved as it is, without a copy of its pixels.
    if (comments.empty() && region.left == 0 && region.top == 0 &&
        region.width == shown.width() && region.height == shown.height() && !shown.empty())
      saved = &shown;
    else
      picture = savedPicture(shown, region, comments);
  }

  std::string error;
  if (!writePicture(c, options, *saved, *chosen, &error)) {
    host.showErrorBox(error);
    return SaveOutcome::kFailed;
  }
  return SaveOutcome::kSaved;
}

}  // namespace lumika
