#pragma once
// Where the Exif block of a JPEG file lies: the APP1 segment whose data starts with
// "Exif\0\0". Cameras put it right after the start-of-image marker; many other programs put a
// JFIF APP0 segment (or others) before it.
#include <cstdint>
#include <optional>

#include "core/library/exif_date.h"

namespace lumika {

struct ExifSegment {
  uint64_t app1Offset = 0;  // file offset of the segment's FF E1 marker
  uint16_t length = 0;      // its length field (big-endian, after the marker)
  // The TIFF header follows the marker, the length and "Exif\0\0".
  uint64_t tiffHeader() const { return app1Offset + 10; }
};

// The most application segments looked through before giving up.
inline constexpr int kMaxLeadingSegments = 32;

// The Exif APP1 segment among the application segments (APP0..APP15) that start the file,
// or nullopt. Bytes 0-1 (the start-of-image marker) are not examined. The walk goes from
// segment to segment by their length fields and stops at a marker that is not APPn, a length
// below 2, a read outside the source, or after kMaxLeadingSegments segments.
std::optional<ExifSegment> findExifSegment(const ByteReader& reader);

}  // namespace lumika
