#include "core/viewing/colour_pipeline.h"

#include <algorithm>
#include <cstdint>

namespace lumika {

namespace {

// The arithmetic runs on 64-bit integers so that the values a Lumika-format file may carry
// (any int brightness or contrast) never overflow; inside the usual ranges the results are
// those of plain int arithmetic.
int64_t nearestWide(double x) {
  const double y = x + 0.5;
  if (!(y > -1e15)) return y != y ? 0 : -1'000'000'000'000'000;  // NaN gives 0
  if (y > 1e15) return 1'000'000'000'000'000;
  return static_cast<int64_t>(y);
}

// Steps 3 to 6: contrast, brightness, saturation, floor at 0.
Rgb tone(int64_t r, int64_t g, int64_t b, double u, int v, int64_t brightness) {
  if (u != 1.0) {
    r = nearestWide(r / u) + v;
    g = nearestWide(g / u) + v;
    b = nearestWide(b / u) + v;
  }
  return saturate(r + brightness, g + brightness, b + brightness);
}

}  // namespace

ColourParams ColourParams::forRender(int effect, int brightness, int contrast) {
  ColourParams p;
  p.effect = effect;
  p.brightness = brightness;
  p.toneNeeded = brightness != 0 || contrast != 256;
  int64_t b = brightness;
  int64_t c = contrast;
  if (effect == kEffectChrome) {
    b -= 12;
    c = std::min<int64_t>(c + 24, 1024);
  }
  p.brightnessUsed = static_cast<int>(std::max<int64_t>(b, INT32_MIN));
  p.contrastUsed = static_cast<int>(c);
  // A contrast of 0 gives an infinite u: every channel then becomes v, a flat grey.
  p.u = 256.0 / static_cast<double>(p.contrastUsed);
  p.v = static_cast<int>(nearestWide((256.0 - static_cast<double>(p.contrastUsed)) / 2.0));
  return p;
}

Rgb ColourPipeline(int sumR, int sumG, int sumB, int n, const ColourParams& p) {
  if ((sumR == 0 && sumG == 0 && sumB == 0) || n <= 0) return {};
  return applyEffect(tone(sumR / n, sumG / n, sumB / n, p.u, p.v, p.brightnessUsed), p.effect);
}

Rgb ToneSteps(Rgb c, const ColourParams& p) {
  if (c.r == 0 && c.g == 0 && c.b == 0) return c;
  return tone(c.r, c.g, c.b, p.u, p.v, p.brightness);
}

}  // namespace lumika
