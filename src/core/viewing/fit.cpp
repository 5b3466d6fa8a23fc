/*
 * Computes where a rotated photo sits in a VW x VH view, shrunk but never enlarged. Normal mode
 * fits the whole photo inside black bars. Wide mode fills the view and crops the overflowing side.
 */
#include "core/viewing/fit.h"

#include <algorithm>

namespace lumika {

FitResult computeFit(int srcW, int srcH, uint8_t rotation, int VW, int VH, bool wide) {
  FitResult f;
  const int W = swapsSides(rotation) ? srcH : srcW;
  const int H = swapsSides(rotation) ? srcW : srcH;
  f.displayedWidth = W;
  f.displayedHeight = H;
  // Rounded-up division: 4000 / 1000 gives 4, and 4001 / 1000 gives 5.
  f.stepX = W / VW + (W % VW > 0 ? 1 : 0);
  f.stepY = H / VH + (H % VH > 0 ? 1 : 0);
  f.step = f.stepX;

  // The ratios are compared and divided as doubles; only the margins and crops are integers.
  const double ratioX = static_cast<double>(W) / VW;
  const double ratioY = static_cast<double>(H) / VH;
  double scale = 1.0;
  int left = 0, top = 0, cropX = 0, cropY = 0;
  if (!wide) {
    if (ratioX < ratioY) {
      // Relatively taller: the height fills the view.
      scale = std::max(ratioY, 1.0);
      f.step = f.stepY;
      left = (VW - nearest(W / scale)) / 2;
      // A bar is made only when at least two view pixels are free, so a rounding difference leaves
      // none.
      if (H / scale <= VH - 2) top = (VH - nearest(H / scale)) / 2;
    } else {
      scale = std::max(ratioX, 1.0);
      // When both ratios are equal and the width fills the view, both margins stay 0.
      if (ratioY != ratioX || W / scale <= VW - 2) {
        top = (VH - nearest(H / scale)) / 2;
        if (W / scale <= VW - 2) left = (VW - nearest(W / scale)) / 2;
      }
    }
  } else {
    if (ratioY >= ratioX) {
      scale = std::max(ratioX, 1.0);
    } else {
      scale = std::max(ratioY, 1.0);
      f.step = f.stepY;
    }
    top = (VH - nearest(H / scale)) / 2;
    if (top < 0) {
      top = 0;
      // Wide mode scales by the smaller ratio, so one side overflows, and its negative margin
      // turns into a crop. For example, 4000 x 2000 in 1000 x 1000 gives scale 2 and left (1000 -
      // 2000) / 2 = -500, which becomes cropX (4000 - 2000) / 2 = 1000.
      cropY = (H - nearest(VH * scale)) / 2;
    }
    left = (VW - nearest(W / scale)) / 2;
    if (left < 0) {
      left = 0;
      cropX = (W - nearest(VW * scale)) / 2;
    }
  }
  f.scale = scale;
  f.leftMargin = left;
  f.topMargin = top;
  f.cropX = cropX;
  f.cropY = cropY;
  // The crops are converted to view pixels here: 1000 / 2 gives 500.
  f.info = FitInfo{scale, left, top, nearest(cropX / scale), nearest(cropY / scale)};
  f.magnification = nearest(100 / scale);
  return f;
}

}  // namespace lumika
