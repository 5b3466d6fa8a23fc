#pragma once
// A rectangle of a picture given by origin and size, clipped to the picture.
#include <algorithm>

#include "core/viewing/bitmap.h"

namespace lumika {

struct ClippedRect {
  int x0, y0, x1, y1;  // half-open
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The part of the rectangle (originX, originY, VW x VH) that lies inside target.
inline ClippedRect clipToBitmap(const Bitmap& target, int originX, int originY, int VW, int VH) {
  const auto clamp = [](long long v, int hi) {
    return static_cast<int>(std::clamp<long long>(v, 0, hi));
  };
  return {clamp(originX, target.width()), clamp(originY, target.height()),
          clamp(static_cast<long long>(originX) + VW, target.width()),
          clamp(static_cast<long long>(originY) + VH, target.height())};
}

}  // namespace lumika
