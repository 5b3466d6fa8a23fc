#pragma once
// The shooting-date key of a JPEG or TIFF photo, read from its Exif directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumika {

// Key of a photo without a readable shooting date.
inline constexpr const char* kNoExifDate = "99999999999999";

// Random access to the bytes of a file or of a memory block.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Copies the n bytes at offset into out; false (out unspecified) when any of them lies
  // outside the source.
  virtual bool read(uint64_t offset, size_t n, uint8_t* out) const = 0;
};

class MemoryReader : public ByteReader {
 public:
  MemoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool read(uint64_t offset, size_t n, uint8_t* out) const override;

 private:
  const uint8_t* data_;
  size_t size_;
};

// Reads an open file with pread. The first 4 KB, where the Exif header and its directories
// nearly always lie, are read once and served from memory.
class FileReader : public ByteReader {
 public:
  explicit FileReader(int fd);
  bool read(uint64_t offset, size_t n, uint8_t* out) const override;

 private:
  static constexpr size_t kPrefixSize = 4096;
  int fd_;
  uint8_t prefix_[kPrefixSize];
  size_t prefixSize_ = 0;
  bool wholeFile_ = false;  // the file ended inside the prefix
};

// The key YYYYMMDDhhmmss of the shooting date (Exif tag 36867) in the bytes of a JPEG file
// (tiff false: the Exif block is looked for among the leading application segments, see
// findExifSegment) or a TIFF file (tiff true), or kNoExifDate when there is none or a read
// falls outside the bytes. The first directory is the one the TIFF header names.
std::string exifDateKeyFromReader(const ByteReader& reader, bool tiff);

// The same for the file at path, chosen by its extension (.jpg .jpe .jpeg, .tif .tiff); a
// Lumika-format file gives the key of its source photo. A file that cannot be opened or has
// another extension gives kNoExifDate.
std::string exifDateKey(const std::string& path);

// The same for a path relative to the open folder dirFd (openat), which spares the lookup of
// the folder for each file of a list.
std::string exifDateKeyAt(int dirFd, const std::string& path);

}  // namespace lumika
