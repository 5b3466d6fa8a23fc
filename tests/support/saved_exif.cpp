/*
 * Test helpers for Exif. cameraExifTiff writes a small TIFF block with Orientation in IFD0 and the
 * two pixel-dimension tags in an Exif directory. readSavedExif reads those three entries back from
 * a JPEG, taking their offsets from readPhotoInfo and their bytes from a raw file read. The
 * exiftool helpers run the external tool through the shell so its reading of a tag can be
 * compared.
 */
#include "support/saved_exif.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/library/exif_segment.h"
#include "core/library/tiff_directory.h"
#include "core/viewing/photo_info.h"
#include "support/exif_fixture.h"

namespace lumika::test {

std::string cameraExifTiff(bool bigEndian, uint16_t orientation, uint16_t pixelX,
                           uint32_t pixelY) {
  // A SHORT sits in the first two bytes of the value field.
  const auto shortValue = [&](uint16_t v) { return bigEndian ? uint32_t{v} << 16 : uint32_t{v}; };
  TiffWriter w(bigEndian);
  // 8 + 2 + 24 + 4 = 38: the header, IFD0's entry count, its two 12-byte entries and its
  // next-directory offset.
  const uint32_t exifIfd = 8 + 2 + 2 * 12 + 4;
  // Type 3 is SHORT and type 4 is LONG, each with a count of 1, so the value sits in the entry
  // itself.
  w.directory({{0x0112, 3, 1, shortValue(orientation)}, {kTagExifIfd, 4, 1, exifIfd}});
  w.directory({{0xA002, 3, 1, shortValue(pixelX)}, {0xA003, 4, 1, pixelY}});
  return w.bytes();
}

SavedExif readSavedExif(const std::string& jpegPath) {
  SavedExif out;
  const PhotoInfoResult info = readPhotoInfo(jpegPath);
  // found stays false and the entries stay empty when the photo cannot be read or has no Exif APP1
  // segment.
  if (!info.ok() || info.info.exif.app1Length == 0) return out;
  out.found = true;
  const int fd = ::open(jpegPath.c_str(), O_RDONLY);
  if (fd < 0) return out;
  const FileReader reader(fd);
  uint8_t head[2];
  // The byte order is read from the two bytes 10 past app1Offset.
  if (reader.read(info.info.exif.app1Offset + 10, 2, head)) {
    const TiffByteOrder order = TiffByteOrder::fromHeader(head);
    out.littleEndian = order.little;
    // Each offset points at an entry's type field, and 10 bytes cover type, count and value. An
    // offset of 0 or a failed read gives nullopt.
    const auto entry = [&](uint64_t typeField) -> std::optional<ExifEntryValue> {
      uint8_t e[10];
      if (typeField == 0 || !reader.read(typeField, 10, e)) return std::nullopt;
      const uint16_t type = order.u16(e);
      // A SHORT value is the first two bytes of the value field in the file's byte order; other
      // types read all four.
      return ExifEntryValue{type, order.u32(e + 2),
                            type == 3 ? uint32_t{order.u16(e + 6)} : order.u32(e + 6)};
    };
    out.orientation = entry(info.info.exif.orientationEntry);
    out.pixelX = entry(info.info.exif.pixelXEntry);
    out.pixelY = entry(info.info.exif.pixelYEntry);
  }
  ::close(fd);
  return out;
}

bool exiftoolInstalled() { return std::system("exiftool -ver >/dev/null 2>&1") == 0; }

std::optional<std::string> exiftoolValue(const std::string& path, const std::string& tag) {
  // The path is single-quoted for the shell. -s3 prints only the value, and -n keeps it numeric.
  const std::string command = "exiftool -s3 -n -" + tag + " '" + path + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ::pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Trailing line ends are removed. Empty output, as when the tag is absent or exiftool fails,
  // gives nullopt.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace lumika::test
