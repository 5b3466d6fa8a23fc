#pragma once
// A checked device-independent bitmap of 1, 4, 8, 16, 24 or 32 bits into a 24-bit bitmap.
#include "core/plugins/dib_layout.h"
#include "core/viewing/bitmap.h"

namespace lumika {

// Rows come out top first whatever the DIB's row order; palette indices past the colour
// table give black; 16- and 32-bit pixels are read through their masks (the fourth byte of a
// 32-bit pixel is ignored). False when the bitmap cannot take the size.
bool dibToBitmap(const DibLayout& dib, Bitmap& bitmap);

}  // namespace lumika
