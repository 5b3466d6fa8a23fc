#include "core/library/lmk_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/text_file.h"

namespace lumika {

namespace {

constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxCommentBytes = 255;
constexpr double kMaxZoomedPixels = 50'000'000;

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

bool isCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The comment as the file holds it, at most 255 bytes of its CP932 form and never cut inside a
// character. A text without a CP932 form (a file in UTF-8) is cut by its UTF-8 bytes.
std::string commentOf(const std::string& line) {
  if (const auto cp932 = utf8ToCp932(line)) {
    if (cp932->size() <= kMaxCommentBytes) return line;
    size_t end = 0;
    for (size_t next; end < cp932->size(); end = next) {
      next = end + (isCp932Lead(static_cast<unsigned char>((*cp932)[end])) ? 2 : 1);
      if (next > kMaxCommentBytes) break;
    }
    return cp932ToUtf8(cp932->substr(0, end)).value_or(std::string());
  }
  size_t end = std::min(line.size(), kMaxCommentBytes);
  while (end > 0 && end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
    --end;
  return line.substr(0, end);
}

// nearest(x) = x + 0.5 truncated, kept inside int for any double.
int nearest(double x) {
  const double r = std::trunc(x + 0.5);
  if (std::isnan(r)) return 0;
  return static_cast<int>(std::clamp(r, double(std::numeric_limits<int>::min()),
                                     double(std::numeric_limits<int>::max())));
}

}  // namespace

LmkRead readLmkFile(const std::string& path, LmkUse use) {
  LmkRead read;
  auto lines = readTextLines(path, &read.error, kMaxFileBytes);
  if (!lines) return read;
  const std::vector<std::string>& l = *lines;
  const size_t needed = use == LmkUse::kView ? 12 : 10;
  if (l.size() < needed) {
    read.error = "Lumika-format file with " + std::to_string(l.size()) + " lines: " + path;
    return read;
  }
  const auto bad = [&](int line) {
    read.error = "Lumika-format file " + path + ": line " + std::to_string(line) + " is no number";
    return read;
  };
  LmkFile f;
  f.comment = commentOf(l[1]);
  const auto rotation = parseInt(l[2]);
  if (!rotation) return bad(3);
  f.rotation = static_cast<uint8_t>(*rotation);
  f.zoomed = trimmed(l[3]) == "1";
  // The factor matters only to a zoomed photo.
  const auto factor = parseNumber(l[4]);
  if (!factor && f.zoomed) return bad(5);
  f.magnificationFactor = factor.value_or(1);
  int* const numbers[] = {&f.zoomCentreX, &f.zoomCentreY, &f.brightness,  &f.contrast,
                          &f.sharpness,   &f.effect,      &f.commentStyle};
  for (size_t i = 5; i < needed; ++i) {
    const auto value = parseInt(l[i]);
    if (!value) return bad(static_cast<int>(i) + 1);
    *numbers[i - 5] = *value;
  }
  read.file = std::move(f);
  return read;
}

int thumbnailSharpness(const LmkFile& file, int globalSharpness) {
  if (file.sharpness == 0) return globalSharpness;
  if (file.sharpness >= 1 && file.sharpness <= 7) return 8;
  return file.sharpness;
}

LmkZoom lmkZoom(const LmkFile& file, int sourceWidth, int sourceHeight, int viewWidth) {
  LmkZoom zoom;
  // A photo without pixels or a view without width has nothing to magnify.
  if (sourceWidth <= 0 || sourceHeight <= 0 || viewWidth <= 0) return zoom;
  const bool turned = file.rotation == 1 || file.rotation == 255;
  const int w = turned ? sourceHeight : sourceWidth;
  const int h = turned ? sourceWidth : sourceHeight;
  zoom.scale = w / (viewWidth * file.magnificationFactor);
  zoom.magnification = nearest(100 / zoom.scale);
  // Between the steps the enlargement keeps to the step below.
  int step = zoom.magnification;
  if (step > 400 && step < 800)
    step = 400;
  else if (step > 800 && step < 1600)
    step = 800;
  else if (step > 1600)
    step = 1600;
  if (step != zoom.magnification) {
    zoom.magnification = step;
    zoom.scale = 100.0 / step;
  }
  const double zoomedPixels =
      (double(w) * zoom.magnification / 100) * (double(h) * zoom.magnification / 100);
  // A factor that gives no size (zero, negative, not a number) is shown like one that gives
  // too many pixels.
  if (!(zoom.scale > 0) || !std::isfinite(zoom.scale) || nearest(zoomedPixels) > kMaxZoomedPixels) {
    zoom.scale = w / 80.0;
    zoom.magnification = nearest(100 / zoom.scale);
  }
  zoom.centreX = file.zoomCentreX >= w ? w / 2 : file.zoomCentreX;
  zoom.centreY = file.zoomCentreY >= h ? h / 2 : file.zoomCentreY;
  return zoom;
}

}  // namespace lumika
