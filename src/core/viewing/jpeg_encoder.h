#pragma once
// Baseline JPEG encoding of a 24-bit picture through libjpeg: a JFIF stream starting with
// FF D8, 4:2:0 chroma, the standard tables scaled to the quality.
#include <string>

#include "core/viewing/bitmap.h"

namespace lumika {

// Writes the picture to the file at path with quality 1..100. False with the reason in
// *error when the file cannot be written (a file begun is removed).
bool writeJpegFile(const std::string& path, const Bitmap& picture, int quality,
                   std::string* error = nullptr);

}  // namespace lumika
