#pragma once
// The thumbnail forms written out pixel by pixel through rotatedPixel, building the whole zoomed
// (or enlarged) photo: the plain forms fitThumbnail and zoomThumbnail are checked against.
#include <cstdint>

#include "core/thumbs/thumbnail_fit.h"

namespace lumika {

void fitThumbnailReference(const Bitmap& photo, uint8_t rotation, const ThumbnailTone& tone,
                           Bitmap& out);
void zoomThumbnailReference(const Bitmap& photo, uint8_t rotation, double magnification, int cx,
                            int cy, const ThumbnailTone& tone, Bitmap& out);

}  // namespace lumika
