#pragma once
// The enlargement of the zoom mode. The turned photo (W x H) is doubled to 2W x 2H: each
// pixel becomes four, each the average of the pixel and its diagonal neighbour on that side
// (clamped at the edges), through the colour pipeline when tone edits or an effect apply.
// The result may be doubled once more in the same way, without colour, to 4W x 4H, and may
// then be stretched (nearest neighbour) to the final size.
#include <cstddef>
#include <cstdint>

#include "core/viewing/bitmap.h"
#include "core/viewing/tone_table.h"

namespace lumika {

struct EnlargementLayout {
  uint8_t rotation = 0;         // a known rotation code
  bool secondDoubling = false;  // 4W x 4H instead of 2W x 2H
  // The final size; when it differs from the doubled size, the doubled photo is stretched to
  // it, output pixel d reading doubled pixel d * doubled size div final size.
  int outputWidth = 0;
  int outputHeight = 0;
  const ToneTable* tones = nullptr;  // the colour pipeline of the first doubling; null: none
};

// A rectangle of the final picture: columns x..x+width-1, rows y..y+height-1.
struct EnlargementPart {
  int x = 0, y = 0, width = 0, height = 0;
};

// Writes one part of the enlargement of `source` (which must lie inside the final size) to
// outBase, rows outStride bytes apart: each pixel is the pixel of the whole enlargement at
// that place, but only the photo's pixels around the part are read and only the doubled
// pixels it shows are made. Runs on both cores when the part is big enough.
void EnlargePart(const Bitmap& source, const EnlargementLayout& layout, const EnlargementPart& part,
                 uint8_t* outBase, ptrdiff_t outStride);

// The whole enlargement into `output` (resized to the final size). Returns false, leaving
// `output` empty, when the output size cannot be had.
bool EnlargePhoto(const Bitmap& source, const EnlargementLayout& layout, Bitmap& output);

}  // namespace lumika
