#pragma once
// The colour steps of ColourPipeline and ToneSteps with the per-channel part (contrast and
// brightness) looked up from a table of the 256 channel values, for the renderers' inner
// loops: a pixel then costs a few additions and comparisons instead of three divisions.
// The results are those of ColourPipeline and ToneSteps.
#include <algorithm>
#include <cstdint>

#include "core/viewing/bitmap.h"
#include "core/viewing/colour_pipeline.h"

namespace lumika {

class ToneTable {
 public:
  // The high-quality path's pipeline: brightnessUsed and the effect.
  static ToneTable forPipeline(const ColourParams& p);
  // The fast path's tone steps: the photo's own brightness, no effect.
  static ToneTable forToneSteps(const ColourParams& p);

  // ColourPipeline of a box whose sums are not all 0, given the averages (sum div n).
  Rgb apply(int r, int g, int b) const;

 private:
  static uint8_t byte(int64_t c) { return static_cast<uint8_t>(std::clamp<int64_t>(c, 0, 255)); }

  int64_t level_[256] = {};
  int effect_ = kEffectNormal;
};

// Inline: it runs once per pixel.
inline Rgb ToneTable::apply(int red, int green, int blue) const {
  int64_t r = level_[red], g = level_[green], b = level_[blue];
  // A channel over 255 gives its excess away by darkening the other two.
  if (r > 255) {
    const int64_t excess = r - 255;
    g = std::min<int64_t>(g - excess, 255);
    b = std::min<int64_t>(b - excess, 255);
    r = 255;
  }
  if (g > 255) {
    const int64_t excess = g - 255;
    r = std::min<int64_t>(r - excess, 255);
    b = std::min<int64_t>(b - excess, 255);
    g = 255;
  }
  if (b > 255) {
    const int64_t excess = b - 255;
    r = std::min<int64_t>(r - excess, 255);
    g = std::min<int64_t>(g - excess, 255);
    b = 255;
  }
  Rgb c{byte(r), byte(g), byte(b)};
  if (effect_ == kEffectSepia) {
    const int i = (c.r + c.g + c.b) / 3;
    c = {static_cast<uint8_t>(i), static_cast<uint8_t>(i - i / 4), static_cast<uint8_t>(i / 2)};
  } else if (effect_ == kEffectBlackWhite) {
    const auto i = static_cast<uint8_t>((c.r + c.g + c.b) / 3);
    c = {i, i, i};
  }
  return c;
}

}  // namespace lumika
