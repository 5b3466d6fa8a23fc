/*
 * Renders a zoomed photo into a view rectangle of a target bitmap by building the whole magnified
 * picture first and then drawing a scrolled window of it. RenderZoomedReference checks the view
 * and the scale, and swaps the sizes for rotations 1 and 255. It also picks a reduction factor R
 * for high magnifications. It then fills zoom.ZoomImage in one of three ways: nearest-neighbour
 * stretches when qualityMode is nonzero, a box average when shrinking, or one or two doublings and
 * a stretch when enlarging. It stores sizes and scroll in zoom and calls ShowZoomWindowReference.
 * That function clamps the scroll, draws the window and writes the zoom centre back into the
 * photo.
 */
#include "support/reference/zoom_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/viewing/colour_pipeline.h"
#include "support/reference/rotation_reference.h"

namespace lumika {
namespace {

const Rgb kBlack{0, 0, 0};

// nearest() of a value held to +-1e9, so that a zoom centre from a file cannot overflow.
int nearestHeld(double x) {
  // NaN is mapped to 0, since clamp cannot order it.
  if (std::isnan(x)) return 0;
  return nearest(std::clamp(x, -1e9, 1e9));
}

// The plain stretch: destination pixel (x, y) reads source pixel (x * w div W', y * h div H').
void stretch(const Bitmap& from, Bitmap& to, int width, int height) {
  to.resize(width, height);
  // The products are taken in 64 bits so x * width cannot overflow int.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      to.setPixel(x, y,
                  from.pixel(static_cast<int>(static_cast<int64_t>(x) * from.width() / width),
                             static_cast<int>(static_cast<int64_t>(y) * from.height() / height)));
}

// The average of two pixels: through the colour pipeline with count 2, or per channel div 2.
Rgb average(Rgb a, Rgb b, bool colour, const ColourParams& params) {
  // Channel sums of up to 510 are kept in int. Without colour they are halved with truncation, so
  // 255 and 0 give 127.
  const int r = a.r + b.r, g = a.g + b.g, bl = a.b + b.b;
  if (colour) return ColourPipeline(r, g, bl, 2, params);
  return Rgb{static_cast<uint8_t>(r / 2), static_cast<uint8_t>(g / 2),
             static_cast<uint8_t>(bl / 2)};
}

}  // namespace

ZoomOutput RenderZoomedReference(const ZoomInput& in, ReferenceZoom& zoom, Bitmap& target) {
  ZoomOutput out;
  const int VW = in.viewWidth, VH = in.viewHeight;
  const double scale = zoom.scale;
  // When the view is empty or does not fit in the target, the source is empty, or scale is not a
  // positive finite number, nothing is drawn and out stays default. The !(scale > 0) test also
  // rejects NaN.
  if (VW <= 0 || VH <= 0 || in.originX < 0 || in.originY < 0 || target.width() < in.originX + VW ||
      target.height() < in.originY + VH || in.source.empty() || !(scale > 0) ||
      !std::isfinite(scale))
    return out;
  const Bitmap& source = in.source;
  DisplayedPhoto& photo = in.photo;
  const uint8_t r = photo.rotation;
  // Rotation values other than 1, 2 and 255 are treated as none.
  const uint8_t rotation = (r == 1 || r == 2 || r == 255) ? r : 0;

  // 1. Effect, tone, displayed size, magnified size.
  const int effect = photo.effect != 0 ? photo.effect : in.globalEffect;
  // Tone is needed only when brightness differs from 0 or contrast differs from 256.
  const bool toneNeeded = photo.brightness != 0 || photo.contrast != 256;
  int W = source.width(), H = source.height();
  if (rotation == 1 || rotation == 255) std::swap(W, H);
  // Sizes whose rounded value would pass 1e9 are refused before nearest converts them to int.
  if (W / scale + 0.5 > 1e9 || H / scale + 0.5 > 1e9) return out;
  // Example: W = 1000 gives zoomedWidth 2000 at scale 0.5 and 250 at scale 4.
  const int zoomedWidth = nearest(W / scale), zoomedHeight = nearest(H / scale);

  // 3. Colour parameters.
  const ColourParams params = ColourParams::forRender(effect, photo.brightness, photo.contrast);
  // When neither tone nor an effect applies, the averaging paths below skip the colour pipeline.
  const bool colour = toneNeeded || effect != 0;

  // The window reduction factor.
  int R = 1;
  // For photos above 1392640 displayed pixels, R starts at magnification 400 (400 gives 2, 650
  // gives 3). For other photos it starts at 800 (800 gives 2).
  if (static_cast<int64_t>(W) * H > 1392640) {
    if (zoom.magnification >= 400) R = zoom.magnification / 200;
  } else if (zoom.magnification >= 800) {
    R = zoom.magnification / 400;
  }

  // 4. ZoomImage.
  Bitmap& image = zoom.ZoomImage;
  // Reads the pixel shown at displayed coordinates by mapping them back through the rotation to
  // the source.
  auto displayed = [&](int X, int Y) {
    const Point p = mapRotation(rotation, X, Y, W, H);
    return source.pixel(p.x, p.y);
  };
  // In this mode the picture is built directly at zoomedWidth / R by zoomedHeight / R.
  if (in.qualityMode != 0) {
    const int workW = zoomedWidth / R, workH = zoomedHeight / R;
    // With a rotation, the full magnified picture is sampled through displayed, toned per pixel
    // and black beyond the photo, and then shrunk by R. Without a rotation the source is stretched
    // directly and toned afterwards if needed.
    if (rotation != 0) {
      Bitmap magnified(zoomedWidth, zoomedHeight);
      for (int y = 0; y < zoomedHeight; ++y) {
        for (int x = 0; x < zoomedWidth; ++x) {
          const int X = nearest(x * scale), Y = nearest(y * scale);
          Rgb c = kBlack;
          if (X >= 0 && X < W && Y >= 0 && Y < H) {
            c = displayed(X, Y);
            if (toneNeeded) c = ToneSteps(c, params);
          }
          magnified.setPixel(x, y, c);
        }
      }
      if (!magnified.empty())
        stretch(magnified, image, workW, workH);
      else
        image.resize(workW, workH);
    } else if (toneNeeded) {
      Bitmap stretched;
      stretch(source, stretched, workW, workH);
      image.resize(workW, workH);
      for (int y = 0; y < workH; ++y)
        for (int x = 0; x < workW; ++x)
          image.setPixel(x, y, ToneSteps(stretched.pixel(x, y), params));
    } else {
      stretch(source, image, workW, workH);
    }
  } else if (scale >= 1) {
    // The box average; between scale 1 and 2 on the grid of twice the photo's size.
    image.resize(zoomedWidth, zoomedHeight);
    // The box size comes from the scale: scale 3 gives n = 2 and scale 3.2 gives n = 3.
    int n = static_cast<int>(std::ceil(scale)) - 1;
    int sampledW = W, sampledH = H;
    double sampledScale = scale;
    // Example: scale 1.5 samples at x * 3 on the doubled grid with n = ceil(3) - 1 = 2. A scale of
    // exactly 1 or 2 stays on the photo's own grid.
    const bool doubled = scale > 1 && scale < 2;
    if (doubled) {
      sampledW = 2 * W;
      sampledH = 2 * H;
      sampledScale = 2 * scale;
      n = static_cast<int>(std::ceil(2 * scale)) - 1;
    }
    for (int y = 0; y < zoomedHeight; ++y) {
      for (int x = 0; x < zoomedWidth; ++x) {
        const int X0 = nearest(x * sampledScale), Y0 = nearest(y * sampledScale);
        // params is passed only when tone or an effect needs colour work.
        const Rgb c = boxSample(source, rotation, X0, Y0, n, sampledW, sampledH, doubled,
                                colour ? &params : nullptr);
        image.setPixel(x, y, c);
      }
    }
  } else {
    // Doubling with colour: each displayed pixel becomes four, each averaged with the diagonal
    // neighbour on its side.
    Bitmap doubled(2 * W, 2 * H);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const int nx = std::clamp(dx == 0 ? x - 1 : x + 1, 0, W - 1);
            const int ny = std::clamp(dy == 0 ? y - 1 : y + 1, 0, H - 1);
            // Colour is applied in this first doubling only, through average with a count of 2.
            doubled.setPixel(2 * x + dx, 2 * y + dy,
                             average(displayed(x, y), displayed(nx, ny), colour, params));
          }
        }
      }
    }
    // The second doubling, without colour.
    const bool large = static_cast<int64_t>(W) * H > 1392640;
    // A second, plain-halving doubling is done below scale 0.5 for photos of at most 1392640
    // displayed pixels. It is also done below 0.25 right after a rotation, whatever the size.
    if ((scale < 0.5 && !large) || (scale < 0.25 && zoom.afterRotation)) {
      const int W2 = 2 * W, H2 = 2 * H;
      Bitmap twice(2 * W2, 2 * H2);
      for (int y = 0; y < H2; ++y) {
        for (int x = 0; x < W2; ++x) {
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
              const int nx = std::clamp(dx == 0 ? x - 1 : x + 1, 0, W2 - 1);
              const int ny = std::clamp(dy == 0 ? y - 1 : y + 1, 0, H2 - 1);
              twice.setPixel(2 * x + dx, 2 * y + dy,
                             average(doubled.pixel(x, y), doubled.pixel(nx, ny), false, params));
            }
          }
        }
      }
      doubled = std::move(twice);
    }
    // 3. Stretched to the magnified size divided by R unless the doublings made that size.
    if (doubled.width() != zoomedWidth / R || doubled.height() != zoomedHeight / R)
      stretch(doubled, image, zoomedWidth / R, zoomedHeight / R);
    else
      image = std::move(doubled);
  }

  // 5, 6. Zoom state and the window around the zoom centre.
  zoom.displayedWidth = W;
  zoom.displayedHeight = H;
  // ShowZoomWindowReference reads the view, origin, sizes and R back from zoom, so they must be
  // stored before it is called.
  zoom.viewWidth = VW;
  zoom.viewHeight = VH;
  zoom.originX = in.originX;
  zoom.originY = in.originY;
  zoom.zoomedWidth = zoomedWidth;
  zoom.zoomedHeight = zoomedHeight;
  zoom.reduction = R;
  photo.zoomed = true;
  zoom.dragging = false;
  if (photo.zoomCentreX == -1)
    zoom.scrollX = zoomedWidth / 2 - VW / 2;
  else
    zoom.scrollX = nearestHeld(photo.zoomCentreX / scale) - VW / 2;
  // For each axis, a centre of -1 puts the middle of the zoomed picture at the middle of the view.
  // Otherwise the centre is divided by scale: centre 800 at scale 0.5 with VW = 600 gives a scroll
  // of 1600 - 300 = 1300.
  if (photo.zoomCentreY == -1)
    zoom.scrollY = zoomedHeight / 2 - VH / 2;
  else
    zoom.scrollY = nearestHeld(photo.zoomCentreY / scale) - VH / 2;

  // 7. The window.
  ShowZoomWindowReference(zoom, photo, target);
  // afterRotation affects only this one render, so it is cleared after drawing.
  zoom.afterRotation = false;

  out.drawn = true;
  out.displayedWidth = W;
  out.displayedHeight = H;
  out.magnification = zoom.magnification;
  out.effect = effect;
  out.highQuality = in.qualityMode == 0;
  // Only the scale is reported in the fit; the other values given are zero.
  out.fit = FitInfo{scale, 0, 0, 0, 0};
  return out;
}

bool ShowZoomWindowReference(ReferenceZoom& zoom, DisplayedPhoto& photo, Bitmap& target) {
  const int VW = zoom.viewWidth, VH = zoom.viewHeight;
  const int originX = zoom.originX, originY = zoom.originY;
  // A view that is empty or does not fit in the target is refused without drawing.
  if (VW <= 0 || VH <= 0 || originX < 0 || originY < 0 || target.width() < originX + VW ||
      target.height() < originY + VH)
    return false;
  const int zoomedWidth = zoom.zoomedWidth, zoomedHeight = zoom.zoomedHeight;
  const Bitmap& image = zoom.ZoomImage;
  // ZoomImage is R times smaller than the zoomed picture, so scroll and view sizes are divided by
  // R to address it.
  const int R = zoom.reduction;

  // 1. A photo narrower or lower than the view: black around it.
  if (zoomedWidth < VW || zoomedHeight < VH)
    for (int y = 0; y < VH; ++y)
      for (int x = 0; x < VW; ++x) target.setPixel(originX + x, originY + y, kBlack);

  // 2. Clamp.
  if (zoom.scrollX > zoomedWidth - VW) zoom.scrollX = zoomedWidth - VW;
  if (zoom.scrollY > zoomedHeight - VH) zoom.scrollY = zoomedHeight - VH;
  // Clamping to 0 comes after the far-edge clamp. So a picture narrower than the view, where
  // zoomedWidth - VW is negative, ends with a scroll of 0.
  if (zoom.scrollX < 0) zoom.scrollX = 0;
  if (zoom.scrollY < 0) zoom.scrollY = 0;

  // 3. Destination.
  int destX = 0, destY = 0;
  // A narrower picture is centred: zoomedWidth 400 in VW 600 starts at column 100.
  if (zoomedWidth < VW) destX = VW / 2 - zoomedWidth / 2;
  if (zoomedHeight < VH) destY = VH / 2 - zoomedHeight / 2;

  // 4. The source rectangle stretched onto the destination, clipped to the view; view pixels
  // whose source lies outside ZoomImage are black.
  const int sourceX = zoom.scrollX / R, sourceY = zoom.scrollY / R;
  // With R = 3 and VW = 600, the source span is 200 columns, and view column d reads scrollX / 3 +
  // d * 200 / 600. When VW is below R the span is 0 and the view stays black.
  const int sourceW = VW / R, sourceH = VH / R;
  for (int e = 0; e < VH; ++e) {
    for (int d = 0; d < VW; ++d) {
      const int x = destX + d, y = destY + e;
      // Columns pushed past the view by the centring offset are skipped, so the black fill remains
      // there.
      if (x >= VW || y >= VH) continue;
      Rgb c = kBlack;
      if (sourceW > 0 && sourceH > 0) {
        const int64_t sx = sourceX + static_cast<int64_t>(d) * sourceW / VW;
        const int64_t sy = sourceY + static_cast<int64_t>(e) * sourceH / VH;
        // Reads past the edge of ZoomImage stay black.
        if (sx < image.width() && sy < image.height())
          c = image.pixel(static_cast<int>(sx), static_cast<int>(sy));
      }
      target.setPixel(originX + x, originY + y, c);
    }
  }

  // 7. The zoom centre from the window.
  if (zoomedWidth < VW)
    photo.zoomCentreX = zoom.displayedWidth / 2;
  else
    photo.zoomCentreX = nearest((VW / 2 + zoom.scrollX) * zoom.scale);
  // Otherwise the centre is the view's middle mapped back through scale. This undoes the scroll
  // set in RenderZoomedReference up to rounding and clamping. A picture smaller than the view is
  // centred on half its displayed size.
  if (zoomedHeight < VH)
    photo.zoomCentreY = zoom.displayedHeight / 2;
  else
    photo.zoomCentreY = nearest((VH / 2 + zoom.scrollY) * zoom.scale);
  return true;
}

}  // namespace lumika
