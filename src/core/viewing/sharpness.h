#pragma once
// Sharpening of the finished picture: every pixel that has a brighter neighbour (above, right,
// below or left) is darkened by an amount that grows with the largest difference, so that
// edges get a dark seam on their dark side. Smaller levels sharpen harder; below 1 nothing.
#include "core/viewing/bitmap.h"

namespace lumika {

// The darkening b of a pixel whose largest difference to a brighter neighbour is d (> 0).
int SharpnessAmount(int level, int d);

// Sharpens the view rectangle (originX, originY, VW x VH) of target in place. Neighbours are
// looked at only inside the rectangle, which is clipped to the target; every read sees the
// picture as it was before the call. Pixels outside the rectangle are left alone.
void ApplySharpness(Bitmap& target, int originX, int originY, int VW, int VH, int level);

// The same on a given number of horizontal bands run side by side (1 = on this thread);
// ApplySharpness picks the count from the view size and the processor.
void ApplySharpnessInBands(Bitmap& target, int originX, int originY, int VW, int VH, int level,
                           int bands);

}  // namespace lumika
