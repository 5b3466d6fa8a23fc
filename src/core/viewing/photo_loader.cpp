/*
 * Loads photos from the list and shows them in the viewer, as one panel or as several in panorama
 * mode. ShowPhoto walks panels forward or backward from an index and calls showPanel for each,
 * starting an early decode of the next panel every other step. showPanel resolves archive members
 * and Lumika-format files to a real photo path, reads its Exif info for the labels, decodes into
 * source_ and asks the host to render. Failures go through loadError, which marks the entry,
 * blanks the target and may show a message. displayed_, exif_ and panels_ carry the shown photo's
 * state between calls.
 */
#include "core/viewing/photo_loader.h"

#include <sys/stat.h>

#include <optional>

#include "core/library/lmk_path.h"
#include "core/library/photo_source.h"
#include "core/library/read_access.h"
#include "core/text/cp932.h"
#include "core/base/posix_file.h"
#include "core/viewing/file_name_labels.h"
#include "core/viewing/panorama_layout.h"
#include "core/viewing/jpeg_decoder.h"
#include "core/viewing/photo_decoder.h"

namespace lumika {

namespace {

constexpr const char* kLoadingText = "(読み込み中)";
constexpr const char* kLoadErrorText = "読み込みエラー";
constexpr const char* kPanoramaName = "【パノラマ】";

}  // namespace

PhotoLoader::PhotoLoader(PhotoList& list, const PhotoExtensions& extensions, std::string tempDir,
                         DisplayedPhoto& displayed, PhotoViewHost& host, Prompter& prompter)
    : list_(list),
      extensions_(extensions),
      tempDir_(std::move(tempDir)),
      host_(host),
      prompter_(prompter),
      displayed_(displayed) {}

// Reserves source_ for a JPEG entry's picture size before decoding, but only when JPEG is not
// decoded by a plug-in. Indices outside 1..count, unnamed entries and unreadable sizes change
// nothing.
void PhotoLoader::makeRoomFor(int index) {
  if (index < 1 || index > list_.count() || list_.entry(index).name.empty()) return;
  const std::string path = list_.entryPath(index);
  if (photoFamily(path) != PhotoFamily::kJpeg || extensions_.pluginJpg()) return;
  if (const std::optional<PictureSize> size = jpegPictureSize(path))
    source_.reserve(size->width, size->height);
}

// An index of 0 or below redraws the photos stored in panels_ instead of list entries; an index
// past the end shows nothing and returns false.
bool PhotoLoader::ShowPhoto(int index, int direction) {
  if (index > list_.count()) return false;
  const bool slide = host_.slideRunning();
  const int mode = host_.panoramaMode();
  const bool panorama = isPanorama(mode);
  // Any direction other than -1 counts as forward.
  const int step = direction == -1 ? -1 : 1;

  if (!slide) {
    host_.setBusy(true);
    host_.clearInfoLabels();
  }
  if (panorama) {
    host_.hideCommentImages();
    host_.fillTargetBlack();
    // A show from a list index first forgets the stored names of panels 1..4, so panels left black
    // by running off the list stay empty on a later redraw.
    if (index > 0)
      for (int p = 1; p <= 4; ++p) panels_[static_cast<size_t>(p)].fileName.clear();
  }
  host_.reshowThumbNameLabel();

  const ViewSize view = host_.viewSize();
  const int panelCount = lumika::panelCount(mode);

  bool shown = true;
  bool pairStart = true;
  // Going backward fills panels from the last one down, so the photo at index lands in the last
  // panel.
  int panel = step == 1 ? 1 : panelCount;
  for (bool first = true;; first = false) {
    const PanelPlacement placement = panelPlacement(mode, panel, view);
    // Panels are decoded two at a time: the next panel's photo on the second core while this
    // one is decoded here, then taken from there.
    const int nextPanel = panel + step;
    if (panorama && pairStart && nextPanel >= 1 && nextPanel <= panelCount)
      decodeAhead(index, nextPanel, step);
    // pairStart flips every step, so an early decode starts on every other panel, for the panel
    // after it.
    pairStart = !pairStart;
    if (!showPanel(index, panel, first, placement)) {
      shown = false;
      break;
    }
    // Stored panels keep index unchanged; each one shows its own stored photo.
    if (index >= 1) {
      index += step;
      if (index < 1 || index > list_.count()) break;  // the remaining panels stay black
    }
    panel += step;
    if (panel < 1 || panel > panelCount) break;
  }

  if (panorama) {
    // In panorama the first panel's photo becomes the displayed one, unzoomed, whichever panel was
    // shown last.
    displayed_ = panels_[1];
    displayed_.zoomed = false;
  }
  host_.takeDownThumbNameLabel();
  if (!slide) host_.setBusy(false);
  host_.refreshHover();
  return shown;
}

void PhotoLoader::decodeAhead(int index, int panel, int step) {
  // Nothing is started without a prefetcher, past either end of the list, or for a stored panel
  // without a name.
  if (!prefetch_) return;
  std::string path;
  if (index >= 1) {
    const int next = index + step;
    if (next < 1 || next > list_.count()) return;
    path = list_.entryPath(next);
  } else {
    const DisplayedPhoto& stored = panels_[static_cast<size_t>(panel)];
    if (stored.fileName.empty()) return;
    path = joinPath(stored.folder, stored.fileName);
  }
  // A Lumika-format file or an archive member is read as it is shown.
  if (photoFamily(path) != PhotoFamily::kLumika) prefetch_->start(path, extensions_);
}

bool PhotoLoader::showPanel(int index, int panel, bool first, const PanelPlacement& placement) {
  const bool slide = host_.slideRunning();
  const bool panorama = host_.panoramaMode() >= 1 && host_.panoramaMode() <= 3;
  // A copy, because panels_[panel] may be overwritten at the end of this call.
  const DisplayedPhoto stored = panels_[static_cast<size_t>(panel)];

  std::string path, name;
  if (index >= 1) {
    PhotoEntry& entry = list_.entry(index);
    // The unreadable mark is cleared before trying; loadError sets it again on failure.
    entry.unreadable = false;
    name = entry.name;
    path = list_.entryPath(index);
  } else {
    name = stored.fileName;
    path = joinPath(stored.folder, stored.fileName);
  }
  // A panel left black by the last show has nothing to redraw.
  const bool emptyPanel = index < 1 && name.empty();

  // Extracted members live until the panel is done, whichever way it ends. Nothing found
  // leaves the path pointing at nothing, and the load error follows.
  std::optional<PhotoSource> entryFile;
  if (!emptyPanel) {
    entryFile.emplace(path, tempDir_);
    if (!entryFile->badArchive().empty())
      host_.showErrorBox(notZipMessage(entryFile->badArchive()));
    path = entryFile->file();
  }

  // Labels are set only for the first panel of a show and never during a slideshow, so the loading
  // text appears once per show.
  if (first && !slide) {
    host_.setFileNameLabels(panorama ? FileNameLabels{kPanoramaName, "", ""}
                                     : SetFileNameLabels(path));
    host_.setSizeLabel(kLoadingText);
    host_.repaint();
    host_.hideCommentImages();
    host_.clearHistogram();
  }
  if (emptyPanel) return true;

  std::string lmkFile;
  // For a Lumika-format file the photo it names is decoded, while lmkFile keeps the file's own
  // path for error labels and for reading its edits.
  if (entryFile->isLmk()) {
    lmkFile = path;
    path = entryFile->photoFile();
    if (!isRegularFile(path)) {
      missingLmkSource(index, lmkFile, path, name);
      return false;
    }
  }

  // A denied read of either file shows the permission message lines instead of the default ones.
  if (readDenied(path) || (!lmkFile.empty() && readDenied(lmkFile))) {
    lastError_ = "no permission to read " + path;
    loadError(index, true, lmkFile.empty() ? path : lmkFile, name, photoReadDeniedLines(name));
    return false;
  }

  if (!panorama && !slide) {
    // exif_ is cleared first so a failed read leaves no record from the previous photo.
    exif_ = ExifRecord();
    PhotoInfoResult info = readPhotoInfo(path);
    if (!info.ok()) {
      lastError_ = info.error;
      loadError(index, true, lmkFile.empty() ? path : lmkFile, name);
      return false;
    }
    exif_ = info.info.exif;
    host_.showInfo(info.info);
  }

  // The photo as it will be displayed, known before the decode so that the host can follow it.
  DisplayedPhoto next;
  if (index <= 0) {
    next = stored;
  } else {
    next.fileName = name;
    next.folder = list_.currentFolder;
    next.folderSlot = list_.folderSlot;
    next.listIndex = list_.position;
    next.rotation = list_.entry(index).rotation;
  }
  next.zoomed = false;

  // The last photo goes, rows left out of it too, before anything follows the new decode.
  Bitmap& into = source_.decodeTarget();
  DecodeObserver* observer = host_.decodeObserver(placement, next);
  // A fast view of a plain photo may need only some of its rows.
  RowRequest rows(!observer && lmkFile.empty() ? host_.decodeRows(placement, next) : RowChoice());
  DecodeResult decoded =
      prefetch_ ? prefetch_->decode(path, extensions_, into, observer, panorama, &rows)
                : decodePhoto(path, extensions_, into, observer, &rows);
  // Only a successful decode records which rows source_ holds.
  if (decoded.ok()) source_.keepPartial(rows);
  if (!decoded.ok()) {
    lastError_ = decoded.error;
    loadError(index, true, lmkFile.empty() ? path : lmkFile, name);
    return false;
  }

  // displayed_ changes only after a successful decode; earlier failures leave it as loadError sets
  // it.
  displayed_ = std::move(next);
  // The edits are read only when the displayed name ends in ".lmk" and an edit reader is set; a
  // failed read is a load error named after the Lumika-format file.
  if (lowerExtension(displayed_.fileName) == ".lmk" && lmkEdits_ &&
      !lmkEdits_->readLmkEdits(lmkFile, source_.whole(), displayed_)) {
    lastError_ = "unreadable Lumika-format file";
    loadError(index, true, lmkFile, name);
    return false;
  }

  // Only panels shown from list entries are stored; redraws of stored panels leave panels_ as it
  // is.
  if (panorama && index >= 1) panels_[static_cast<size_t>(panel)] = displayed_;
  host_.renderPanel(placement);
  if (!slide) host_.drawComment(placement.panel);
  return true;
}

void PhotoLoader::missingLmkSource(int index, const std::string& lmkFile,
                                   const std::string& sourceFile, const std::string& name) {
  const int mode = host_.panoramaMode();
  // Nothing is asked for a file that has gone itself, during the slideshow, in panorama mode,
  // or for a member of an archive (its files cannot be moved).
  const bool ask = sourceMissing_ && isRegularFile(lmkFile) && !host_.slideRunning() &&
                   !(mode >= 1 && mode <= 3) && lmkFile.rfind(tempDir_ + "/", 0) != 0;
  // The error is shown first, with no message box, so the labels and the black target are in place
  // before the host is asked.
  loadError(index, false, lmkFile, name);
  if (ask) sourceMissing_->sourceMissing(lmkFile, sourceFile, name);
}

void PhotoLoader::ShowLoadError(int index, bool withMessage) {
  // List entries are named by their list path; any other index uses the displayed photo's folder
  // and name.
  if (index >= 1 && index <= list_.count())
    loadError(index, withMessage, list_.entryPath(index), list_.entry(index).name);
  else
    loadError(index, withMessage, joinPath(displayed_.folder, displayed_.fileName),
              displayed_.fileName);
}

void PhotoLoader::loadError(int index, bool withMessage, const std::string& path,
                            const std::string& name, const MessageLines& lines) {
  list_.watchEnabled = false;
  // Only a list entry resets displayed_ to a bare record for the failed file and clears exif_; a
  // stored panel's failure leaves both as they are.
  if (index >= 1 && index <= list_.count()) {
    PhotoEntry& entry = list_.entry(index);
    entry.unreadable = true;
    displayed_ = DisplayedPhoto();
    displayed_.fileName = entry.name;
    displayed_.folder = list_.currentFolder;
    displayed_.folderSlot = list_.folderSlot;
    displayed_.listIndex = list_.position;
    exif_ = ExifRecord();
  }
  // During a slideshow the target is only blanked: no labels and no message.
  if (host_.slideRunning()) {
    host_.fillTargetBlack();
    return;
  }
  host_.setFileNameLabels(SetFileNameLabels(path));
  host_.setSizeLabel(kLoadErrorText);
  host_.fillTargetBlack();
  // The message box appears only outside full screen and when asked for; non-empty lines replace
  // the default two-line text.
  if (!host_.fullScreenOpen() && withMessage)
    prompter_.ShowMessageLines(
        !lines.empty() ? lines
                       : MessageLines{"画像ファイル " + displayText(name),
                                      "は壊れているか、「Lumika２」で読み込めない形式です。"});
  host_.repaint();
}

}  // namespace lumika
