#include "core/viewing/saved_jpeg_header.h"

#include <cstring>

#include "core/library/tiff_directory.h"

namespace lumika {

namespace {

constexpr uint16_t kTagOrientation = 0x0112;
constexpr uint16_t kTagPixelX = 0xA002;
constexpr uint16_t kTagPixelY = 0xA003;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;

void put16(uint8_t* p, uint16_t v, TiffByteOrder order) {
  if (order.little) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  } else {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
  }
}
void put32(uint8_t* p, uint32_t v, TiffByteOrder order) {
  if (order.little) {
    put16(p, static_cast<uint16_t>(v), order);
    put16(p + 2, static_cast<uint16_t>(v >> 16), order);
  } else {
    put16(p, static_cast<uint16_t>(v >> 16), order);
    put16(p + 2, static_cast<uint16_t>(v), order);
  }
}

}  // namespace

std::string savedJpegHeader(const ByteReader& reader, const ExifRecord& exif, uint32_t width,
                            uint32_t height) {
  const std::string plain = "\xFF\xD8";
  if (exif.app1Length == 0 || uint64_t{exif.app1Length} + 4 > kMaxSavedHeader) return plain;
  // FF D8, then the segment: its marker, its length field and the rest it counts.
  std::string header(uint64_t{exif.app1Length} + 4, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(header.data());
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  if (!reader.read(exif.app1Offset, header.size() - 2, bytes + 2)) return plain;
  if (bytes[2] != 0xFF || bytes[3] != 0xE1 || header.size() < 20 ||
      std::memcmp(bytes + 6, "Exif\0\0", 6) != 0)
    return plain;
  const TiffByteOrder order = TiffByteOrder::fromHeader(bytes + 12);

  // An entry's type field at a file offset, as a place in the header; the 10 bytes from it
  // (type, count, value) must lie after the TIFF header and inside the segment, and the tag
  // before it must still be the expected one.
  auto patch = [&](uint64_t typeField, uint16_t tag, uint16_t type, uint32_t value) {
    if (typeField == 0) return true;
    if (typeField < exif.app1Offset + 2 + 8 + 8) return false;
    const uint64_t at = typeField - exif.app1Offset + 2;
    if (at + 10 > header.size()) return false;
    uint8_t* p = bytes + at;
    if (order.u16(p - 2) != tag) return false;
    put16(p, type, order);
    put32(p + 2, 1, order);
    if (type == kTypeShort) {
      put16(p + 6, static_cast<uint16_t>(value), order);
      p[8] = p[9] = 0;
    } else {
      put32(p + 6, value, order);
    }
    return true;
  };
  if (!patch(exif.orientationEntry, kTagOrientation, kTypeShort, 1) ||
      !patch(exif.pixelXEntry, kTagPixelX, kTypeLong, width) ||
      !patch(exif.pixelYEntry, kTagPixelY, kTypeLong, height))
    return plain;
  return header;
}

}  // namespace lumika
