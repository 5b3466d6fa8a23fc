#pragma once
// The rotation table and the clamping of box samples, as the reference renderers use them.
#include <cstdint>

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

}  // namespace lumika
