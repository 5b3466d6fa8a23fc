/*
 * Sharpens a view rectangle of a bitmap, clipped to the bitmap. Each pixel is compared with its
 * four direct neighbours inside that rectangle. Where a neighbour is brighter in some channel, the
 * pixel is darkened by SharpnessAmount of the largest such rise. Pixels with no brighter neighbour
 * are kept. All reads come from an untouched copy, so earlier changes never feed later ones.
 */
#include "support/reference/sharpness_reference.h"

#include <algorithm>
#include <cstdint>

#include "core/viewing/clipped_rect.h"
#include "core/viewing/sharpness.h"

namespace lumika {

void ApplySharpnessReference(Bitmap& target, int originX, int originY, int VW, int VH, int level) {
  if (level < 1 || target.empty()) return;
  const ClippedRect r = clipToBitmap(target, originX, originY, VW, VH);
  if (r.empty()) return;
  const Bitmap copy = target;
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  Bitmap mask(w, h), picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb p = copy.pixel(r.x0 + x, r.y0 + y);
      int d = 0;
      bool counts = false;
      const auto look = [&](int nx, int ny) {
        // Neighbours outside the clipped rectangle are ignored, so edge pixels are compared with
        // fewer than four.
        if (nx < 0 || nx >= w || ny < 0 || ny >= h) return;
        const Rgb n = copy.pixel(r.x0 + nx, r.y0 + ny);
        if (n.r > p.r || n.g > p.g || n.b > p.b) {
          const int diff = std::max({n.r - p.r, n.g - p.g, n.b - p.b});
          d = counts ? std::max(d, diff) : diff;
          counts = true;
        }
      };
      look(x, y - 1);
      look(x + 1, y);
      look(x, y + 1);
      look(x - 1, y);
      if (!counts) {
        mask.setPixel(x, y, {255, 255, 255});
        picture.setPixel(x, y, {0, 0, 0});
        continue;
      }
      const int b = SharpnessAmount(level, d);
      int cr = p.r - b, cg = p.g - b, cb = p.b - b;
      const int smallest = std::min({cr, cg, cb});
      // Example: p = (10, 50, 80) with b = 30 gives (-20, 20, 50), and adding 20 back yields (0,
      // 40, 70), which keeps the differences between channels.
      if (smallest < 0) {
        cr -= smallest;
        cg -= smallest;
        cb -= smallest;
      }
      mask.setPixel(x, y, {0, 0, 0});
      picture.setPixel(
          x, y, {static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb)});
    }
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* t = target.row(r.y0 + y) + 3 * r.x0;
    const uint8_t* m = mask.row(y);
    const uint8_t* pic = picture.row(y);
    for (int i = 0; i < 3 * w; ++i) t[i] = static_cast<uint8_t>((t[i] & m[i]) | pic[i]);
  }
}

}  // namespace lumika
