#include "core/thumbs/thumbnail_maker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <vector>

#include "core/library/archive_path.h"
#include "core/library/lmk_path.h"
#include "core/library/zip_archive.h"
#include "core/text/text_file.h"
#include "core/thumbs/thumbnail_decode.h"
#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/sharpness.h"

namespace lumika {

namespace {

constexpr int kDefaultSharpness = 12;

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isLmk(const std::string& path) { return lowerExtension(path).substr(0, 5) == ".lmk"; }

std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::optional<int> parseInt(const std::string& line) {
  const std::string s = trimmed(line);
  int value = 0;
  const char* begin = s.data();
  if (!s.empty() && s[0] == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

std::optional<double> parseNumber(const std::string& line) {
  const std::string s = trimmed(line);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// The edits of a Lumika-format file that a thumbnail shows.
struct LmkEdits {
  uint8_t rotation = 0;
  bool zoomed = false;
  double magnification = 1;
  int cx = -1, cy = -1;
  ThumbnailTone tone;
  int sharpness = 0;
};

std::optional<LmkEdits> readLmkEdits(const std::string& path, std::string* error) {
  auto lines = readTextLines(path, error, 1u << 20);
  if (!lines) return std::nullopt;
  if (lines->size() < 10) {
    *error = "Lumika-format file with " + std::to_string(lines->size()) + " lines: " + path;
    return std::nullopt;
  }
  const auto& l = *lines;
  const auto bad = [&](int line) {
    *error = "Lumika-format file " + path + ": line " + std::to_string(line) + " is no number";
    return std::nullopt;
  };
  LmkEdits e;
  const auto rotation = parseInt(l[2]);
  if (!rotation) return bad(3);
  e.rotation = static_cast<uint8_t>(*rotation);
  e.zoomed = trimmed(l[3]) == "1";
  const auto magnification = parseNumber(l[4]);
  if (!magnification && e.zoomed) return bad(5);
  e.magnification = magnification.value_or(1);
  const std::optional<int> values[] = {parseInt(l[5]), parseInt(l[6]), parseInt(l[7]),
                                       parseInt(l[8]), parseInt(l[9])};
  for (int i = 0; i < 5; ++i)
    if (!values[i]) return bad(6 + i);
  e.cx = *values[0];
  e.cy = *values[1];
  e.tone.brightness = *values[2];
  e.tone.contrast = *values[3];
  e.sharpness = *values[4];
  if (e.sharpness >= 1 && e.sharpness <= 7) e.sharpness = 8;
  return e;
}

// Files extracted for one thumbnail, removed when it is done whatever happens.
class Extracted {
 public:
  ~Extracted() {
    for (const std::string& f : files_) ::unlink(f.c_str());
  }
  void add(const std::string& f) { files_.push_back(f); }
  bool empty() const { return files_.empty(); }

 private:
  std::vector<std::string> files_;
};

}  // namespace

ThumbnailOutcome makeThumbnail(const ThumbnailRequest& request, ThumbnailWorkspace& workspace) {
  ThumbnailOutcome out;
  std::string path = request.path;
  uint8_t rotation = request.rotation;
  int sharpness = kDefaultSharpness;
  bool zoomed = false;
  double magnification = 1;
  int cx = -1, cy = -1;
  ThumbnailTone tone;
  Extracted extracted;

  if (!fileExists(path)) {
    const ArchivePath archive = splitArchivePath(folderOf(path));
    if (!archive.archiveFile.empty() && lowerExtension(archive.archiveFile) == ".zip") {
      if (!checkArchive(archive.archiveFile)) {
        out.badArchive = archive.archiveFile;
        return out;
      }
      const std::string member = archive.innerFolder + leafOf(path);
      ExtractResult r = extractMember(archive.archiveFile, member, request.tempDir);
      if (r.ok()) {
        extracted.add(r.path);
        path = r.path;
        out.fromArchive = true;
        if (isLmk(member)) {
          const std::string source = archive.innerFolder + leafOf(lmkSourcePath(member));
          ExtractResult s = extractMember(archive.archiveFile, source, request.tempDir);
          if (s.ok()) extracted.add(s.path);
        }
      }
    }
    if (extracted.empty()) return out;
  }

  if (isLmk(path)) {
    std::string error;
    const auto edits = readLmkEdits(path, &error);
    if (!edits) {
      out.status = ThumbnailStatus::kDecoderFailed;
      out.error = error;
      return out;
    }
    rotation = edits->rotation;
    zoomed = edits->zoomed;
    magnification = edits->magnification;
    cx = edits->cx;
    cy = edits->cy;
    tone = edits->tone;
    sharpness = edits->sharpness == 0 ? request.globalSharpness : edits->sharpness;
    path = lmkSourcePath(path);
    if (!fileExists(path)) return out;
  }

  Bitmap& photo = workspace.decoded;
  ThumbnailDecodeOptions options;
  options.pluginTif = request.pluginTif;
  options.magnification = zoomed ? magnification : 0;
  const ThumbnailDecode decode = decodeForThumbnail(path, options, photo);
  out.missingJpegStart = decode.missingJpegStart;
  out.jpegDenominator = decode.jpegDenominator;
  if (decode.compressedTiff) {
    out.status = ThumbnailStatus::kCompressedTiff;
    return out;
  }
  if (!decode.result.ok() || photo.empty()) {
    out.status = ThumbnailStatus::kDecoderFailed;
    out.error = decode.result.ok() ? "nothing decoded: " + path : decode.result.error;
    return out;
  }
  // The zoom centre is in pixels of the full-size photo; a reduced decode moves it along.
  if (zoomed && decode.jpegDenominator > 1) {
    if (cx > 0) cx /= decode.jpegDenominator;
    if (cy > 0) cy /= decode.jpegDenominator;
  }

  out.t = rotatedWidth(photo, rotation);
  out.u = rotatedHeight(photo, rotation);
  if (zoomed)
    zoomThumbnail(photo, rotation, magnification, cx, cy, tone, out.image);
  else
    fitThumbnail(photo, rotation, tone, out.image);
  // One band: the thumbnail is tiny, and the caller may already run on a worker.
  ApplySharpnessInBands(out.image, 0, 0, kThumbWidth, kThumbHeight, sharpness, 1);
  out.status = ThumbnailStatus::kMade;
  return out;
}

}  // namespace lumika
