#include "core/library/exif_date.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "core/library/lmk_path.h"

namespace lumika {

bool MemoryReader::read(uint64_t offset, size_t n, uint8_t* out) const {
  if (offset > size_ || n > size_ - offset) return false;
  if (n > 0) std::memcpy(out, data_ + offset, n);
  return true;
}

FileReader::FileReader(int fd) : fd_(fd) {
  size_t got = 0;
  while (got < kPrefixSize) {
    ssize_t r = ::pread(fd_, prefix_ + got, kPrefixSize - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  prefixSize_ = got;
  wholeFile_ = got < kPrefixSize;
}

bool FileReader::read(uint64_t offset, size_t n, uint8_t* out) const {
  if (offset <= prefixSize_ && n <= prefixSize_ - offset) {
    if (n > 0) std::memcpy(out, prefix_ + offset, n);
    return true;
  }
  if (wholeFile_) return false;
  if (offset > static_cast<uint64_t>(INT64_MAX) - n) return false;
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, out + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

namespace {

constexpr uint16_t kExifIfdPointerTag = 34665;
constexpr uint16_t kDateTimeOriginalTag = 36867;

class TiffParser {
 public:
  TiffParser(const ByteReader& reader, uint64_t base) : reader_(reader), base_(base) {}

  // The key, or kNoExifDate.
  std::string run() {
    uint8_t order[2];
    if (!reader_.read(base_, 2, order)) return kNoExifDate;
    little_ = order[0] == 'I' && order[1] == 'I';
    // The first directory always follows the 8-byte header; its offset field is not read.
    std::vector<uint8_t> ifd0;
    if (!readDirectory(8, ifd0)) return kNoExifDate;
    std::string key = kNoExifDate;
    for (size_t at = 0; at < ifd0.size(); at += 12) {
      if (u16(&ifd0[at]) != kExifIfdPointerTag || u32(&ifd0[at + 4]) != 1) continue;
      const ExifResult& found = exifDirectory(u32(&ifd0[at + 8]));
      if (!found.ok) return kNoExifDate;
      if (found.hasDate) key = found.key;
    }
    return key;
  }

 private:
  struct ExifResult {
    bool ok = false;       // every read of the directory and of its dates stayed inside
    bool hasDate = false;  // some entry carried the shooting date
    std::string key;       // from the last such entry
  };

  uint16_t u16(const uint8_t* p) const {
    return little_ ? static_cast<uint16_t>(p[0] | p[1] << 8)
                   : static_cast<uint16_t>(p[0] << 8 | p[1]);
  }
  uint32_t u32(const uint8_t* p) const {
    return little_ ? (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                      uint32_t{p[3]} << 24)
                   : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                      uint32_t{p[3]});
  }

  // The 12-byte entries of the directory at base + offset (a 16-bit count, then the entries).
  // The count limits the block to 65535 entries (786420 bytes).
  bool readDirectory(uint64_t offset, std::vector<uint8_t>& entries) const {
    uint8_t count[2];
    if (!reader_.read(base_ + offset, 2, count)) return false;
    entries.resize(size_t{u16(count)} * 12);
    return reader_.read(base_ + offset + 2, entries.size(), entries.data());
  }

  // The Exif directory at base + offset; remembered, so that a file naming the same
  // directory many times costs one pass over it.
  const ExifResult& exifDirectory(uint32_t offset) {
    auto known = exifDirectories_.find(offset);
    if (known != exifDirectories_.end()) return known->second;
    ExifResult& result = exifDirectories_[offset];
    std::vector<uint8_t> entries;
    if (!readDirectory(offset, entries)) return result;
    for (size_t at = 0; at < entries.size(); at += 12) {
      if (u16(&entries[at]) != kDateTimeOriginalTag) continue;
      // "YYYY:MM:DD HH:MM:SS": the digits without the separators.
      char text[19];
      if (!reader_.read(base_ + u32(&entries[at + 8]), 19, reinterpret_cast<uint8_t*>(text)))
        return result;
      result.key.assign(text, 4);
      for (int field : {5, 8, 11, 14, 17}) result.key.append(text + field, 2);
      result.hasDate = true;
    }
    result.ok = true;
    return result;
  }

  const ByteReader& reader_;
  const uint64_t base_;
  bool little_ = false;
  std::unordered_map<uint32_t, ExifResult> exifDirectories_;
};

}  // namespace

std::string exifDateKeyFromReader(const ByteReader& reader, bool tiff) {
  uint64_t base = 0;
  if (!tiff) {
    // Only an APP1 "Exif" segment right after the start-of-image marker is looked at.
    uint8_t head[12];
    if (!reader.read(0, sizeof head, head)) return kNoExifDate;
    if (head[2] != 0xFF || head[3] != 0xE1 || std::memcmp(head + 6, "Exif\0\0", 6) != 0)
      return kNoExifDate;
    base = 12;
  }
  return TiffParser(reader, base).run();
}

std::string exifDateKey(const std::string& path) {
  std::string file = path;
  std::string ext = lowerExtension(file);
  if (ext.substr(0, 5) == ".lmk") {
    file = lmkSourcePath(file);
    ext = lowerExtension(file);
  }
  bool tiff;
  if (ext == ".jpg" || ext == ".jpe" || ext == ".jpeg")
    tiff = false;
  else if (ext == ".tif" || ext == ".tiff")
    tiff = true;
  else
    return kNoExifDate;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoExifDate;
  std::string key = exifDateKeyFromReader(FileReader(fd), tiff);
  ::close(fd);
  return key;
}

}  // namespace lumika
