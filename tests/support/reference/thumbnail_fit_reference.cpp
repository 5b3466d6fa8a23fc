/*
 * Builds a thumbnail from a photo read through its rotation, in two ways. fitThumbnailReference
 * averages a square of samples for each thumbnail pixel and writes the toned average at an offset
 * position. zoomThumbnailReference first builds a whole zoomed picture, either by a box average or
 * by a toned doubling, a possible second doubling and a plain stretch. It then hands that picture
 * to copyWindow. Both clear the output first and leave it cleared when the rotated photo has no
 * pixels.
 */
#include "support/reference/thumbnail_fit_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/thumbs/thumbnail_pixels.h"

namespace lumika {

void fitThumbnailReference(const Bitmap& photo, uint8_t rotation, const ThumbnailTone& tone,
                           Bitmap& out) {
  clearThumb(out);
  const int t = rotatedWidth(photo, rotation), u = rotatedHeight(photo, rotation);
  if (t <= 0 || u <= 0) return;
  const ThumbnailFit f = thumbnailFit(t, u);
  for (int v = 0; v < kThumbHeight; ++v) {
    for (int i = 0; i < kThumbWidth; ++i) {
      // Thumbnail pixels whose shifted position would pass the last column or row are skipped, so
      // setPixel is never given a position beyond the thumbnail.
      if (i + f.L > kThumbWidth - 1 || v + f.T > kThumbHeight - 1) continue;
      const int x0 = roundHalfUp(i * f.s), y0 = roundHalfUp(v * f.s);
      int r = 0, g = 0, b = 0;
      for (int bb = 0; bb < f.n; ++bb) {
        for (int a = 0; a < f.n; ++a) {
          // edgeSample receives the last valid coordinate and the box size. A negative result
          // leaves that sample out of the sums, yet averageOf still divides by f.n * f.n.
          const int x = edgeSample(x0 + a * f.k, t - 1, f.n);
          const int y = edgeSample(y0 + bb * f.k, u - 1, f.n);
          if (x < 0 || y < 0) continue;
          const Rgb c = rotatedPixel(photo, rotation, x, y);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      out.setPixel(i + f.L, v + f.T, toned(averageOf(r, g, b, f.n * f.n), tone));
    }
  }
}

void zoomThumbnailReference(const Bitmap& photo, uint8_t rotation, double magnification, int cx,
                            int cy, const ThumbnailTone& tone, Bitmap& out) {
  clearThumb(out);
  const int t = rotatedWidth(photo, rotation), u = rotatedHeight(photo, rotation);
  if (t <= 0 || u <= 0) return;
  const ZoomWindow z = zoomWindow(t, u, magnification, cx, cy);
  // An empty window leaves the thumbnail cleared.
  if (z.width <= 0 || z.height <= 0) return;
  Bitmap zoomed(z.width, z.height);
  // When z.V is at least 1, each zoomed pixel averages a B by B box, with B being z.V rounded up.
  // For example, z.V = 2.5 gives B = 3: nine samples starting at the rounded position x * 2.5.
  if (z.V >= 1) {
    const int B = static_cast<int>(std::ceil(z.V));
    for (int y = 0; y < z.height; ++y) {
      for (int x = 0; x < z.width; ++x) {
        const int sx = roundHalfUp(x * z.V), sy = roundHalfUp(y * z.V);
        int r = 0, g = 0, b = 0;
        for (int bb = 0; bb < B; ++bb) {
          for (int a = 0; a < B; ++a) {
            const int px = edgeSample(sx + a, t - 1, B), py = edgeSample(sy + bb, u - 1, B);
            if (px < 0 || py < 0) continue;
            const Rgb c = rotatedPixel(photo, rotation, px, py);
            r += c.r;
            g += c.g;
            b += c.b;
          }
        }
        zoomed.setPixel(x, y, toned(averageOf(r, g, b, B * B), tone));
      }
    }
  } else {
    // Doubled once with tone, maybe doubled again, then stretched: each step as a whole picture.
    Bitmap once(2 * t, 2 * u);
    for (int y = 0; y < u; ++y) {
      for (int x = 0; x < t; ++x) {
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            // Each photo pixel becomes a 2x2 block, and each sub-pixel is the mean of the pixel
            // and its diagonal neighbour on that side, clamped at the borders. So the top-left
            // sub-pixel of (0, 0) averages the pixel with itself. Tone is applied only here.
            const int nx = std::clamp(dx == 0 ? x - 1 : x + 1, 0, t - 1);
            const int ny = std::clamp(dy == 0 ? y - 1 : y + 1, 0, u - 1);
            Rgb c =
                mean2(rotatedPixel(photo, rotation, x, y), rotatedPixel(photo, rotation, nx, ny));
            once.setPixel(2 * x + dx, 2 * y + dy, toned(c, tone));
          }
        }
      }
    }
    Bitmap enlarged = once;
    // The second doubling happens only below z.V = 0.5 and for photos of at most kLargePhotoPixels
    // pixels. The product is taken in 64 bits so large sizes cannot overflow int.
    if (z.V < 0.5 && int64_t{t} * u <= kLargePhotoPixels) {
      enlarged.resize(4 * t, 4 * u);
      for (int y = 0; y < 2 * u; ++y)
        for (int x = 0; x < 2 * t; ++x)
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              const int nx = std::clamp(dx == 0 ? x - 1 : x + 1, 0, 2 * t - 1);
              const int ny = std::clamp(dy == 0 ? y - 1 : y + 1, 0, 2 * u - 1);
              enlarged.setPixel(2 * x + dx, 2 * y + dy,
                                mean2(once.pixel(x, y), once.pixel(nx, ny)));
            }
    }
    // Nearest-neighbour stretch to the window size: zoomed column x reads enlarged column x *
    // enlarged width / z.width, in 64 bits. For example, a width of 400 onto 300 reads column 4
    // for x = 3.
    for (int y = 0; y < z.height; ++y)
      for (int x = 0; x < z.width; ++x)
        zoomed.setPixel(
            x, y,
            enlarged.pixel(static_cast<int>(int64_t{x} * enlarged.width() / z.width),
                           static_cast<int>(int64_t{y} * enlarged.height() / z.height)));
  }
  // copyWindow receives z and reads zoomed through the lambda at the coordinates it asks for.
  copyWindow(z, out, [&](int X, int Y) { return zoomed.pixel(X, Y); });
}

}  // namespace lumika
