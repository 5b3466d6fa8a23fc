#include "core/library/exif_orientation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/library/camera_kinds.h"
#include "core/library/lmk_path.h"
#include "core/library/tiff_directory.h"

namespace lumika {

namespace {

constexpr uint16_t kOrientationTag = 274;
// The Exif block lies among the first segments; a file that keeps it further has none for us.
constexpr int kMaxSegments = 16;

// The offset of the TIFF header inside a JPEG's APP1 "Exif" segment; 0 when there is none.
uint64_t exifStart(const ByteReader& reader) {
  uint8_t marker[4];
  if (!reader.read(0, 2, marker) || marker[0] != 0xFF || marker[1] != 0xD8) return 0;
  uint64_t at = 2;
  for (int i = 0; i < kMaxSegments; ++i) {
    if (!reader.read(at, 4, marker) || marker[0] != 0xFF) return 0;
    const uint8_t kind = marker[1];
    if (kind == 0xDA || kind == 0xD9) return 0;  // the image data starts: no Exif before it
    const uint64_t length = uint64_t{marker[2]} << 8 | marker[3];
    if (length < 2) return 0;
    if (kind == 0xE1) {
      uint8_t id[6];
      if (length >= 8 && reader.read(at + 4, 6, id) && std::memcmp(id, "Exif\0\0", 6) == 0)
        return at + 10;
    }
    at += 2 + length;
  }
  return 0;
}

}  // namespace

uint8_t exifRotationFromReader(const ByteReader& reader, bool jpeg) {
  uint64_t base = 0;
  if (jpeg && (base = exifStart(reader)) == 0) return 0;
  uint8_t header[8];
  if (!reader.read(base, 8, header)) return 0;
  const TiffByteOrder order = TiffByteOrder::fromHeader(header);
  uint16_t orientation = 0;
  forEachTiffEntry(reader, order, base + order.u32(header + 4),
                   [&](uint32_t, const uint8_t* entry) {
                     if (order.u16(entry) != kOrientationTag) return true;
                     // A SHORT held in the first two bytes of the value field.
                     if (order.u16(entry + 2) == 3) orientation = order.u16(entry + 8);
                     return false;
                   });
  switch (orientation) {
    case 3: return 2;
    case 6: return 1;
    case 8: return 255;
    default: return 0;
  }
}

uint8_t exifRotation(const std::string& path) {
  const std::string ext = lowerExtension(path);
  const bool jpeg = ext == ".jpg" || ext == ".jpe" || ext == ".jpeg";
  if (!jpeg && ext != ".tif" && ext != ".tiff" && !isTiffRawExtension(ext)) return 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  const uint8_t rotation = exifRotationFromReader(FileReader(fd), jpeg);
  ::close(fd);
  return rotation;
}

}  // namespace lumika
