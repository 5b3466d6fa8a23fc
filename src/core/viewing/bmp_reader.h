#pragma once
// BMP files (and any other format Qt can read) into a 24-bit bitmap through QImageReader.
#include <string>

#include "core/viewing/bitmap.h"
#include "core/viewing/decode_result.h"

namespace lumika {

// Reads a BMP file of any depth Qt knows (1, 4, 8, 16, 24 and 32 bits, RLE, bit fields,
// bottom-up and top-down) into bitmap, reusing its memory; alpha is dropped. A picture larger
// than Bitmap::kMaxPixels, or an uncompressed file too short for the pixels its header
// claims, is refused before the pixels are decoded. Pixels that an RLE stream leaves
// unwritten take palette entry 0.
DecodeResult readBmp(const std::string& path, Bitmap& bitmap);

// The same with the format chosen by Qt from the file's content ("" = any format Qt knows)
// or named ("bmp", "png" ...).
DecodeResult readImageWithQt(const std::string& path, const char* format, Bitmap& bitmap);

}  // namespace lumika
