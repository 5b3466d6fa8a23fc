#pragma once
// The colour processing of one output pixel: contrast, brightness, saturation and the
// sepia or black-and-white effect.
#include <algorithm>
#include <cstdint>

#include "core/viewing/bitmap.h"

namespace lumika {

enum Effect { kEffectNormal = 0, kEffectChrome = 1, kEffectSepia = 2, kEffectBlackWhite = 3 };

struct ColourParams {
  int effect = kEffectNormal;  // the effective effect
  int brightnessUsed = 0;      // chrome lowers it by 12
  int contrastUsed = 256;      // chrome raises it by 24, at most 1024
  double u = 1.0;              // 256 / contrastUsed
  int v = 0;                   // nearest((256 - contrastUsed) / 2)
  int brightness = 0;          // the photo's own, used by the fast path
  bool toneNeeded = false;     // brightness != 0 or contrast != 256

  // The parameters of a render: the photo's own brightness and contrast, adjusted for chrome.
  static ColourParams forRender(int effect, int brightness, int contrast);
};

// The saturation step: a channel over 255 gives its excess away by darkening the other two
// (in the order red, green, blue), so that a bright red stays red instead of turning white;
// then every channel is held to 0..255. Inline: it runs once per pixel.
inline Rgb saturate(int64_t r, int64_t g, int64_t b) {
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
  auto byte = [](int64_t c) { return static_cast<uint8_t>(std::clamp<int64_t>(c, 0, 255)); };
  return {byte(r), byte(g), byte(b)};
}

// The sepia and black-and-white effects; the others leave the colour as it is.
inline Rgb applyEffect(Rgb c, int effect) {
  if (effect == kEffectSepia) {
    const int i = (c.r + c.g + c.b) / 3;
    return {static_cast<uint8_t>(i), static_cast<uint8_t>(i - i / 4), static_cast<uint8_t>(i / 2)};
  }
  if (effect == kEffectBlackWhite) {
    const auto i = static_cast<uint8_t>((c.r + c.g + c.b) / 3);
    return {i, i, i};
  }
  return c;
}

// sums of the kept samples and their count n (n = 1 for a single pixel).
Rgb ColourPipeline(int sumR, int sumG, int sumB, int n, const ColourParams& p);

// The tone steps of the fast path on a single pixel: contrast, brightness (the photo's own,
// not lowered for chrome), saturation; no effect. Black stays black.
Rgb ToneSteps(Rgb c, const ColourParams& p);

}  // namespace lumika
