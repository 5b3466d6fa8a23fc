#pragma once
// The rotation table, the clamping of box samples and the box sample itself, as the reference
// renderers use them.
#include <cstdint>

#include "core/viewing/bitmap.h"
#include "core/viewing/colour_pipeline.h"

namespace lumika {

struct Point {
  int x, y;
};

// The source pixel of displayed position (X, Y) in a photo displayed W x H.
inline Point mapRotation(uint8_t rotation, int X, int Y, int W, int H) {
  switch (rotation) {
    case 1:
      return {Y, W - 1 - X};
    case 2:
      return {W - 1 - X, H - 1 - Y};
    case 255:
      return {H - 1 - Y, X};
    default:
      return {X, Y};
  }
}

// Clamps a mapped coordinate of a box sample; false when the sample is dropped.
inline bool clampSample(int& c, int dim, int n) {
  if (c < 0) {
    if (c < -n) return false;
    c = 0;
  } else if (c >= dim) {
    if (c > dim + n) return false;
    c = dim - 1;
  }
  return true;
}

// One box sample: the (n + 1) x (n + 1) displayed positions from (X0, Y0) of a photo sampled
// sampledW x sampledH (twice its size on the doubled grid, where each source pixel covers two
// positions), each read through the rotation table and clamped. Their sum goes through the
// colour pipeline when colour is given; otherwise the plain average, or black for no sample.
inline Rgb boxSample(const Bitmap& source, uint8_t rotation, int X0, int Y0, int n, int sampledW,
                     int sampledH, bool doubled, const ColourParams* colour) {
  const bool swapped = rotation == 1 || rotation == 255;
  const int dimX = swapped ? sampledH : sampledW;
  const int dimY = swapped ? sampledW : sampledH;
  long long sumR = 0, sumG = 0, sumB = 0, count = 0;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      Point p = mapRotation(rotation, X0 + i, Y0 + j, sampledW, sampledH);
      if (!clampSample(p.x, dimX, n) || !clampSample(p.y, dimY, n)) continue;
      if (doubled) {
        p.x /= 2;
        p.y /= 2;
      }
      const Rgb c = source.pixel(p.x, p.y);
      sumR += c.r;
      sumG += c.g;
      sumB += c.b;
      count += 1;
    }
  }
  if (colour)
    return ColourPipeline(static_cast<int>(sumR), static_cast<int>(sumG), static_cast<int>(sumB),
                          static_cast<int>(count), *colour);
  if (count == 0) return Rgb{0, 0, 0};
  return Rgb{static_cast<uint8_t>(sumR / count), static_cast<uint8_t>(sumG / count),
             static_cast<uint8_t>(sumB / count)};
}

}  // namespace lumika
