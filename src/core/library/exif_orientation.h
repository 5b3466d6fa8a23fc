#pragma once
// How the camera was held when a photo was taken (Exif Orientation), as a rotation code.
#include <cstdint>
#include <string>

#include "core/library/exif_date.h"

namespace lumika {

// The rotation that shows a photo upright by its Exif Orientation (tag 274 of the first
// directory): 3 gives 2 (180), 6 gives 1 (right 90), 8 gives 255 (left 90). Every other value,
// the mirrored ones included, and a photo without the tag give 0. jpeg: the bytes of a JPEG
// file (the Exif block may follow other application segments), else of a TIFF file.
uint8_t exifRotationFromReader(const ByteReader& reader, bool jpeg);

// The same for a JPEG or TIFF file, chosen by its extension; any other file gives 0.
uint8_t exifRotation(const std::string& path);

}  // namespace lumika
