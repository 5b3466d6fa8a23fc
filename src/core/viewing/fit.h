#pragma once
// Where a photo lands in a view: its displayed size after rotation, the scale it is shrunk by
// (never enlarged), the black bars around it and, in wide mode, what is cut off.
#include <cstdint>

#include "core/viewing/fit_info.h"

namespace lumika {

struct FitResult {
  int displayedWidth = 0;  // W: the photo's width after rotation
  int displayedHeight = 0;
  int stepX = 0;  // W div VW, rounded up
  int stepY = 0;
  int step = 0;        // the box size of the high-quality path
  double scale = 1.0;  // source pixels per view pixel, at least 1
  int leftMargin = 0;  // view pixels
  int topMargin = 0;
  int cropX = 0;  // displayed-photo pixels cut on the left (wide mode)
  int cropY = 0;
  FitInfo info;             // what the zoom, histogram and save functions read
  int magnification = 100;  // nearest(100 / scale), in per cent
};

// Rotation 1 and 255 swap the sides.
inline bool swapsSides(uint8_t rotation) { return rotation == 1 || rotation == 255; }

// The fit of a srcW x srcH photo shown with `rotation` in a VW x VH view. Needs VW, VH > 0.
FitResult computeFit(int srcW, int srcH, uint8_t rotation, int VW, int VH, bool wide);

}  // namespace lumika
