/*
 * Walks the leading APPn segments of a JPEG by their length fields to find the one carrying the
 * Exif signature.
 */
#include "core/library/exif_segment.h"

#include <cstring>

namespace lumika {

std::optional<ExifSegment> findExifSegment(const ByteReader& reader) {
  uint64_t at = 2;
  for (int segment = 0; segment < kMaxLeadingSegments; ++segment) {
    // Marker and length, then for APP1 the six bytes of its signature.
    uint8_t head[10];
    if (!reader.read(at, 4, head)) return std::nullopt;
    if (head[0] != 0xFF || head[1] < 0xE0 || head[1] > 0xEF) return std::nullopt;
    // The big-endian length counts its own two bytes but not the marker, so a segment at 2 with
    // length 16 puts the next marker at 20.
    const auto length = static_cast<uint16_t>(head[2] << 8 | head[3]);
    if (head[1] == 0xE1 && reader.read(at + 4, 6, head + 4) &&
        std::memcmp(head + 4, "Exif\0\0", 6) == 0)
      return ExifSegment{at, length};
    if (length < 2) return std::nullopt;
    at += 2 + uint64_t{length};
  }
  return std::nullopt;
}

}  // namespace lumika
