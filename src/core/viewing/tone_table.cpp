#include "core/viewing/tone_table.h"

#include <algorithm>

namespace lumika {
namespace {

// nearest() on 64 bits, bounded, as the colour pipeline rounds.
int64_t nearestWide(double x) {
  const double y = x + 0.5;
  if (!(y > -1e15)) return y != y ? 0 : -1'000'000'000'000'000;
  if (y > 1e15) return 1'000'000'000'000'000;
  return static_cast<int64_t>(y);
}

// Contrast, then brightness, of every channel value.
void fillLevels(int64_t* level, const ColourParams& p, int64_t brightness) {
  for (int c = 0; c < 256; ++c) {
    int64_t v = c;
    if (p.u != 1.0) v = nearestWide(static_cast<int64_t>(c) / p.u) + p.v;
    level[c] = v + brightness;
  }
}

}  // namespace

ToneTable ToneTable::forPipeline(const ColourParams& p) {
  ToneTable t;
  t.effect_ = p.effect;
  fillLevels(t.level_, p, p.brightnessUsed);
  return t;
}

ToneTable ToneTable::forToneSteps(const ColourParams& p) {
  ToneTable t;
  t.effect_ = kEffectNormal;
  fillLevels(t.level_, p, p.brightness);
  return t;
}

}  // namespace lumika
