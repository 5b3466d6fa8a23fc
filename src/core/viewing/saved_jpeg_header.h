#pragma once
// The bytes a saved JPEG starts with: the start-of-image marker, and, when the photo's Exif
// block is carried over, its APP1 segment with Orientation set to 1 (the saved pixels are
// already turned) and PixelXDimension / PixelYDimension set to the saved picture's size.
#include <cstdint>
#include <string>

#include "core/library/exif_date.h"
#include "core/viewing/photo_info.h"

namespace lumika {

// The largest header carried: the start-of-image marker, the APP1 marker and the segment.
inline constexpr uint64_t kMaxSavedHeader = 1'000'000;

// The header for a saved picture of width x height. exif is where readPhotoInfo found the
// photo's Exif block and entries in the file that reader reads. Without a block (TIFF files,
// JPEG files without Exif), with one whose segment would make the header longer than
// kMaxSavedHeader, or with one that cannot be corrected (a named entry outside the segment,
// or one that no longer holds its tag), the header is the plain FF D8.
std::string savedJpegHeader(const ByteReader& reader, const ExifRecord& exif, uint32_t width,
                            uint32_t height);

}  // namespace lumika
