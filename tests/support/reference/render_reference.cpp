/*
 * Renders a photo into a VW x VH view of target at (originX, originY), one plain step at a time.
 * It settles rotation and effect, works out the fit (scale, margins, crops), then draws by one of
 * three paths: box sampling in quality mode 0, nearest neighbour through the rotation table when
 * rotated, or a direct stretch into target otherwise. The first two assemble in viewBuffer and
 * copy it into target at the end. The returned RenderOutput records the fit, and drawn stays false
 * on every early return.
 */
#include "support/reference/render_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/viewing/colour_pipeline.h"
#include "support/reference/rotation_reference.h"

namespace lumika {

RenderOutput RenderPhotoReference(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer) {
  RenderOutput out;
  const int VW = in.viewWidth, VH = in.viewHeight;
  // Gives up when the view is empty or does not fit inside target.
  if (VW <= 0 || VH <= 0 || in.originX < 0 || in.originY < 0 || target.width() < in.originX + VW ||
      target.height() < in.originY + VH)
    return out;
  const Bitmap& source = in.source;
  const DisplayedPhoto& photo = in.photo;
  const uint8_t r = photo.rotation;
  // Any rotation code other than 1, 2 or 255 counts as none.
  const uint8_t rotation = (r == 1 || r == 2 || r == 255) ? r : 0;
  const Rgb black{0, 0, 0};

  // 1. Effect and tone.
  const int effect = photo.effect != 0 ? photo.effect : in.globalEffect;
  const bool toneNeeded = photo.brightness != 0 || photo.contrast != 256;

  // 2. Displayed dimensions.
  int W = source.width(), H = source.height();
  // Codes 1 and 255 are quarter turns, so displayed width and height swap.
  if (rotation == 1 || rotation == 255) std::swap(W, H);

  // 3. Steps.
  int stepX = W / VW;
  // Ceiling division: W = 1000 over VW = 300 gives 3 + 1 = 4.
  if (W % VW > 0) stepX += 1;
  int stepY = H / VH;
  if (H % VH > 0) stepY += 1;
  int step = stepX;
  double scale = 1.0;
  int leftMargin = 0, topMargin = 0, cropX = 0, cropY = 0;

  // 4. Where the picture is assembled.
  const bool useViewBuffer = in.qualityMode == 0 || rotation != 0;
  // A failed resize returns undrawn. The stretch path never touches the margins, so it first
  // blackens the view in target directly.
  if (useViewBuffer) {
    if (!viewBuffer.resize(VW, VH)) return out;
  } else {
    for (int y = 0; y < VH; ++y)
      for (int x = 0; x < VW; ++x) target.setPixel(in.originX + x, in.originY + y, black);
  }

  // 5. Fit.
  const double wv = static_cast<double>(W) / static_cast<double>(VW);
  const double hv = static_cast<double>(H) / static_cast<double>(VH);
  // In fit mode the larger ratio sets the scale, floored at 1 so that small photos are not
  // enlarged. For 800 x 600 in 400 x 400, wv = 2 beats hv = 1.5, so the else branch takes scale 2.
  if (!in.wideMode) {
    if (wv < hv) {
      scale = hv;
      if (scale < 1.0) scale = 1.0;
      step = stepY;
      leftMargin = (VW - nearest(W / scale)) / 2;
      // A band appears only when the scaled picture falls at least two pixels short of the view.
      if (H / scale <= VH - 2)
        topMargin = (VH - nearest(H / scale)) / 2;
      else
        topMargin = 0;
    } else {
      scale = wv;
      if (scale < 1.0) scale = 1.0;
      if (hv != wv || W / scale <= VW - 2) {
        topMargin = (VH - nearest(H / scale)) / 2;
        if (W / scale <= VW - 2) leftMargin = (VW - nearest(W / scale)) / 2;
      }
    }
  } else {
    // Wide mode fills the view with the smaller ratio and centres a crop of the side that
    // overflows. For 800 x 400 in 200 x 200, scale = hv = 2 and the width overflows, so cropX =
    // (800 - nearest(400)) / 2.
    if (hv >= wv) {
      scale = wv;
      if (scale < 1.0) scale = 1.0;
    } else {
      scale = hv;
      if (scale < 1.0) scale = 1.0;
      step = stepY;
    }
    topMargin = (VH - nearest(H / scale)) / 2;
    if (topMargin < 0) {
      topMargin = 0;
      cropY = (H - nearest(VH * scale)) / 2;
    }
    leftMargin = (VW - nearest(W / scale)) / 2;
    if (leftMargin < 0) {
      leftMargin = 0;
      cropX = (W - nearest(VW * scale)) / 2;
    }
  }
  if (useViewBuffer) {
    // Only the left and top bands are cleared here; the draw loops write from the margins on.
    for (int y = 0; y < VH; ++y)
      for (int x = 0; x < leftMargin && x < VW; ++x) viewBuffer.setPixel(x, y, black);
    for (int y = 0; y < topMargin && y < VH; ++y)
      for (int x = 0; x < VW; ++x) viewBuffer.setPixel(x, y, black);
  }

  // 6. The record of the fit.
  out.fit = FitInfo{scale, leftMargin, topMargin, nearest(cropX / scale), nearest(cropY / scale)};
  out.magnification = nearest(100 / scale);
  out.displayedWidth = W;
  out.displayedHeight = H;
  out.effect = effect;
  out.usedViewBuffer = useViewBuffer;

  // 9. Colour parameters.
  const ColourParams params = ColourParams::forRender(effect, photo.brightness, photo.contrast);

  // 10. Draw.
  if (in.qualityMode == 0) {
    out.highQuality = true;
    int n = step - 1;
    int sampledW = W, sampledH = H, sampledCropX = cropX, sampledCropY = cropY;
    double sampledScale = scale;
    // With a scale between 1 and 2, sampling runs on a doubled grid so each box spans whole
    // positions. Scale 1.5 gives sampledScale 3 and n = 2, which means 3x3 boxes.
    const bool doubled = scale > 1 && scale < 2;
    if (doubled) {
      sampledW = 2 * W;
      sampledH = 2 * H;
      sampledScale = 2 * scale;
      n = static_cast<int>(std::ceil(2 * scale)) - 1;
      // The crop moves with the grid, so that both sides are cut alike.
      sampledCropX = 2 * cropX;
      sampledCropY = 2 * cropY;
    }
    for (int m = 0; m < VH; ++m) {
      for (int t = 0; t < VW; ++t) {
        const int X0 = nearest(t * sampledScale) + sampledCropX;
        const int Y0 = nearest(m * sampledScale) + sampledCropY;
        // The colour pipeline runs only when tone or an effect asks for it; otherwise boxSample
        // averages.
        const Rgb c = boxSample(source, rotation, X0, Y0, n, sampledW, sampledH, doubled,
                                toneNeeded || effect != 0 ? &params : nullptr);
        const int x = t + leftMargin, y = m + topMargin;
        // Samples that land past the view's right or bottom edge are dropped.
        if (x < VW && y < VH) viewBuffer.setPixel(x, y, c);
      }
    }
  } else if (rotation != 0) {
    for (int m = 0; m < VH; ++m) {
      for (int t = 0; t < VW; ++t) {
        const int X = nearest(t * scale) + cropX;
        const int Y = nearest(m * scale) + cropY;
        // Positions that map outside the source stay black. On this path only the tone steps are
        // applied.
        const Point p = mapRotation(rotation, X, Y, W, H);
        Rgb c = black;
        if (p.x >= 0 && p.x < source.width() && p.y >= 0 && p.y < source.height()) {
          c = source.pixel(p.x, p.y);
          if (toneNeeded) c = ToneSteps(c, params);
        }
        const int x = t + leftMargin, y = m + topMargin;
        if (x < VW && y < VH) viewBuffer.setPixel(x, y, c);
      }
    }
  } else {
    // The plain stretch: nearest neighbour, destination pixel d reads source d * size div
    // destination size, over the rectangle inside the margins; crops are not applied.
    const int destW = VW - 2 * leftMargin, destH = VH - 2 * topMargin;
    if (!source.empty()) {
      for (int dy = 0; dy < destH; ++dy) {
        for (int dx = 0; dx < destW; ++dx) {
          // The 64-bit product keeps dx * width from overflowing on large pictures.
          const int sx = static_cast<int>(static_cast<long long>(dx) * source.width() / destW);
          const int sy = static_cast<int>(static_cast<long long>(dy) * source.height() / destH);
          Rgb c = source.pixel(sx, sy);
          if (toneNeeded) c = ToneSteps(c, params);
          target.setPixel(in.originX + leftMargin + dx, in.originY + topMargin + dy, c);
        }
      }
    }
  }

  // Copies the assembled view into target at the origin.
  if (useViewBuffer) {
    for (int y = 0; y < VH; ++y)
      for (int x = 0; x < VW; ++x)
        target.setPixel(in.originX + x, in.originY + y, viewBuffer.pixel(x, y));
  }
  out.drawn = true;
  return out;
}

}  // namespace lumika
