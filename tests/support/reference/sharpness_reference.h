#pragma once
// The plain form of the sharpening that ApplySharpness is checked against: a whole copy of the
// target, then per pixel a mask (white where the pixel stays, black where it changes) and a
// picture (black where it stays), composed as target = (target AND mask) OR picture.
#include "core/viewing/bitmap.h"

namespace lumika {

void ApplySharpnessReference(Bitmap& target, int originX, int originY, int VW, int VH, int level);

}  // namespace lumika
