#pragma once
// How the last render placed the photo in the view.

namespace lumika {

struct FitInfo {
  double scale = 1.0;  // source pixels per view pixel, at least 1
  int leftMargin = 0;  // black bar on the left (the right one is as wide, up to a pixel)
  int topMargin = 0;
  int cropX = 0;  // source pixels cut on the left in wide mode, divided by scale, rounded
  int cropY = 0;
};

// nearest(x): x + 0.5 truncated toward zero, the rounding of all the rendering arithmetic.
inline int nearest(double x) { return static_cast<int>(x + 0.5); }

}  // namespace lumika
