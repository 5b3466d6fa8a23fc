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
  int64_t level_[256] = {};
  int effect_ = kEffectNormal;
};

// Inline: it runs once per pixel.
inline Rgb ToneTable::apply(int red, int green, int blue) const {
  return applyEffect(saturate(level_[red], level_[green], level_[blue]), effect_);
}

}  // namespace lumika
