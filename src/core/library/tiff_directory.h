#pragma once
// Reading the directories of a TIFF structure (a TIFF file, or the Exif block of a JPEG):
// values in the structure's byte order, and the 12-byte entries of a directory.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/library/exif_date.h"

namespace lumika {

// "II" at the start of the header means little-endian; anything else big-endian.
struct TiffByteOrder {
  bool little = false;

  static TiffByteOrder fromHeader(const uint8_t* first2) {
    return {first2[0] == 'I' && first2[1] == 'I'};
  }
  uint16_t u16(const uint8_t* p) const {
    return little ? static_cast<uint16_t>(p[0] | p[1] << 8)
                  : static_cast<uint16_t>(p[0] << 8 | p[1]);
  }
  uint32_t u32(const uint8_t* p) const {
    return little ? (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                     uint32_t{p[3]} << 24)
                  : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                     uint32_t{p[3]});
  }
};

// The 8-byte header of a TIFF structure at base: the byte order, the magic number (not
// examined) and the offset of the first directory, relative to base. Cameras put that
// directory right after the header (offset 8); other writers put it anywhere, often at the end.
struct TiffHeader {
  TiffByteOrder order;
  uint64_t firstDirectory = 0;  // absolute: base + the header's offset
};

// The header at base; nullopt when its 8 bytes do not lie in the source.
inline std::optional<TiffHeader> readTiffHeader(const ByteReader& reader, uint64_t base) {
  uint8_t header[8];
  if (!reader.read(base, sizeof header, header)) return std::nullopt;
  const TiffByteOrder order = TiffByteOrder::fromHeader(header);
  return TiffHeader{order, base + order.u32(header + 4)};
}

// Calls visit(k, entry) for the entries k = 1..n of the directory at the absolute offset at
// (a 16-bit count n, then n entries of 12 bytes: tag, type, count, value or offset), reading a
// block of entries at a time. False when a read falls outside the source or visit returns
// false.
template <typename Visit>
bool forEachTiffEntry(const ByteReader& reader, TiffByteOrder order, uint64_t at, Visit visit) {
  uint8_t countBytes[2];
  if (!reader.read(at, 2, countBytes)) return false;
  constexpr uint32_t kBlockEntries = 256;
  uint8_t block[kBlockEntries * 12];
  at += 2;
  uint32_t k = 1;
  for (uint32_t left = order.u16(countBytes); left > 0;) {
    const uint32_t n = std::min(left, kBlockEntries);
    if (!reader.read(at, n * 12, block)) return false;
    for (uint32_t i = 0; i < n; ++i, ++k)
      if (!visit(k, block + i * 12)) return false;
    at += n * 12;
    left -= n;
  }
  return true;
}

}  // namespace lumika
