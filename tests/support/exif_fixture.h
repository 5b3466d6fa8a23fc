#pragma once
// Small JPEG and TIFF files with an Exif shooting date, built byte by byte for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace lumika::test {

inline constexpr uint16_t kTagExifIfd = 34665;
inline constexpr uint16_t kTagDateTimeOriginal = 36867;

struct IfdEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  uint32_t value;
};

// A TIFF block in either byte order; offsets are relative to its first byte.
class TiffWriter {
 public:
  // Writes the 8-byte header ("II*\0" or "MM\0*") pointing at offset 8.
  explicit TiffWriter(bool bigEndian);
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  // Makes the header point at another first directory (such as one written at the end).
  void setFirstDirectory(uint32_t offset);
  void u16(uint16_t v);
  void u32(uint32_t v);
  void raw(const std::string& bytes) { bytes_ += bytes; }
  // A directory: entry count, 12-byte entries, zero offset of the next directory.
  void directory(const std::vector<IfdEntry>& entries);
  const std::string& bytes() const { return bytes_; }

 private:
  bool bigEndian_;
  std::string bytes_;
};

// A TIFF block whose IFD0 points to an Exif directory holding one DateTimeOriginal entry with
// date ("YYYY:MM:DD HH:MM:SS").
std::string exifTiff(const std::string& date, bool bigEndian = false);

// A JPEG file: start-of-image, an APP1 "Exif" segment holding tiff, filler bytes standing for
// the image data, end-of-image.
std::string jpegWithExif(const std::string& tiff, size_t filler = 64);

// The same with a JFIF APP0 segment before the Exif segment.
std::string jfifThenExifJpeg(const std::string& tiff);

}  // namespace lumika::test
