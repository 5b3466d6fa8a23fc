#pragma once
// The colour processing of one output pixel: contrast, brightness, saturation and the
// sepia or black-and-white effect.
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

// sums of the kept samples and their count n (n = 1 for a single pixel).
Rgb ColourPipeline(int sumR, int sumG, int sumB, int n, const ColourParams& p);

// The tone steps of the fast path on a single pixel: contrast, brightness (the photo's own,
// not lowered for chrome), saturation; no effect. Black stays black.
Rgb ToneSteps(Rgb c, const ColourParams& p);

}  // namespace lumika
