#pragma once
// The bytes of a 24-bit uncompressed BMP file: the 14-byte file header, the 40-byte info
// header and the rows bottom-up, each padded to 4 bytes, in blue, green, red order.
#include <string>

#include "core/viewing/bitmap.h"

namespace lumika {

inline constexpr size_t kBmpHeaderSize = 54;

std::string encodeBmp24(const Bitmap& bitmap);

}  // namespace lumika
