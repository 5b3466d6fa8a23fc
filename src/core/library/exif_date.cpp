/*
 * Turns the Exif shooting date of a JPEG, TIFF or TIFF-based RAW file into a 14-digit key.
 * exifDateKeyAt picks JPEG or TIFF handling by extension (a .lmk file by its source photo's
 * extension), opens the file and hands a FileReader to exifDateKeyFromReader. For a JPEG, that
 * function first finds the TIFF header inside the Exif APP1 segment. TiffParser then walks IFD0
 * for the Exif-directory pointer and that directory for tag 36867, with every read bounds-checked
 * by the ByteReader.
 */
#include "core/library/exif_date.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "core/base/posix_file.h"
#include "core/library/camera_kinds.h"
#include "core/library/exif_segment.h"
#include "core/library/lmk_path.h"
#include "core/library/tiff_directory.h"

namespace lumika {

bool MemoryReader::read(uint64_t offset, size_t n, uint8_t* out) const {
  // Checks n > size_ - offset after offset <= size_, so offset + n is never computed and cannot
  // wrap. With size_ 100, offset 90 and n 20, 20 > 10 rejects the read.
  if (offset > size_ || n > size_ - offset) return false;
  if (n > 0) std::memcpy(out, data_ + offset, n);
  return true;
}

FileReader::FileReader(int fd) : fd_(fd) {
  size_t got = 0;
  // Loops because pread may return fewer bytes than asked. EINTR retries, and an error or end of
  // file stops with whatever was read.
  while (got < kPrefixSize) {
    ssize_t r = ::pread(fd_, prefix_ + got, kPrefixSize - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  prefixSize_ = got;
  // Getting short of 4096 bytes, by end of file or by an error, marks the prefix as the whole
  // file, so a later read that misses it is refused without a system call.
  wholeFile_ = got < kPrefixSize;
}

bool FileReader::read(uint64_t offset, size_t n, uint8_t* out) const {
  // Served from the prefix only when the whole range fits inside it. A range that straddles its
  // end is read from the file with one pread.
  if (offset <= prefixSize_ && n <= prefixSize_ - offset) {
    if (n > 0) std::memcpy(out, prefix_ + offset, n);
    return true;
  }
  if (wholeFile_) return false;
  // Keeps offset + n within off_t's range before the cast.
  if (offset > static_cast<uint64_t>(INT64_MAX) - n) return false;
  return preadFully(fd_, out, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
}

namespace {

constexpr uint16_t kExifIfdPointerTag = 34665;
constexpr uint16_t kDateTimeOriginalTag = 36867;

// Holds one parse: the reader, the TIFF header's position, the byte order that run sets before any
// directory is read, and the results of Exif directories already walked, keyed by their offset
// from base.
class TiffParser {
 public:
  TiffParser(const ByteReader& reader, uint64_t base) : reader_(reader), base_(base) {}

  // The key, or kNoExifDate.
  std::string run() {
    const std::optional<TiffHeader> header = readTiffHeader(reader_, base_);
    if (!header) return kNoExifDate;
    order_ = header->order;
    std::string key = kNoExifDate;
    bool ok = forEachTiffEntry(
        reader_, order_, header->firstDirectory, [&](uint32_t, const uint8_t* entry) {
          // Only an entry with tag 34665 and count 1 is followed; its value field holds the Exif
          // directory's offset from base. A directory whose walk failed returns false, and run
          // then gives kNoExifDate even if a date was found elsewhere.
          if (order_.u16(entry) != kExifIfdPointerTag || order_.u32(entry + 4) != 1) return true;
          const ExifResult& found = exifDirectory(order_.u32(entry + 8));
          // With several pointers, the last one that finds a date decides the key.
          if (found.hasDate) key = found.key;
          return found.ok;
        });
    if (!ok) return kNoExifDate;
    return key;
  }

 private:
  struct ExifResult {
    bool ok = false;       // every read of the directory and of its dates stayed inside
    bool hasDate = false;  // some entry carried the shooting date
    std::string key;       // from the last such entry
  };

  // The Exif directory at base + offset; remembered, so that a file naming the same
  // directory many times costs one pass over it.
  const ExifResult& exifDirectory(uint32_t offset) {
    ExifResult* slot;
    if (!firstDone_) {
      firstDone_ = true;
      firstOffset_ = offset;
      slot = &first_;
    } else if (offset == firstOffset_) {
      return first_;
    } else {
      auto known = exifDirectories_.find(offset);
      if (known != exifDirectories_.end()) return known->second;
      // operator[] default-constructs the result before the walk fills it. References into an
      // unordered_map stay valid across later inserts, so the returned reference survives.
      slot = &exifDirectories_[offset];
    }
    ExifResult& result = *slot;
    result.ok =
        forEachTiffEntry(reader_, order_, base_ + offset, [&](uint32_t, const uint8_t* entry) {
          if (order_.u16(entry) != kDateTimeOriginalTag) return true;
          // "YYYY:MM:DD HH:MM:SS": the digits without the separators.
          char text[19];
          // The value offset in the entry is taken as relative to base. 19 bytes cover the date
          // text without its terminating zero.
          if (!reader_.read(base_ + order_.u32(entry + 8), 19, reinterpret_cast<uint8_t*>(text)))
            return false;
          result.key.assign(text, 4);
          // Characters 0-3 give the year, then the two digits at each of 5, 8, 11, 14 and 17,
          // skipping the ':' and ' ' separators, so 19 characters become 14 digits.
          for (int field : {5, 8, 11, 14, 17}) result.key.append(text + field, 2);
          result.hasDate = true;
          return true;
        });
    return result;
  }

  // The reader must outlive the parser; exifDateKeyFromReader creates and runs the parser within
  // one expression.
  const ByteReader& reader_;
  const uint64_t base_;
  TiffByteOrder order_;
  // Nearly every file names one Exif directory, kept here; further ones go to the map.
  bool firstDone_ = false;
  uint32_t firstOffset_ = 0;
  ExifResult first_;
  std::unordered_map<uint32_t, ExifResult> exifDirectories_;
};

}  // namespace

std::string exifDateKeyFromReader(const ByteReader& reader, bool tiff) {
  uint64_t base = 0;
  // For a JPEG, base moves to the TIFF header inside the APP1 segment; for a TIFF file the header
  // is at offset 0.
  if (!tiff) {
    const std::optional<ExifSegment> exif = findExifSegment(reader);
    if (!exif) return kNoExifDate;
    base = exif->tiffHeader();
  }
  return TiffParser(reader, base).run();
}

std::string exifDateKeyAt(int dirFd, const std::string& path) {
  std::string ext = lowerExtension(path);
  std::string source;
  // The first five characters of the extension equal ".lmk" only when it is ".lmk".
  if (ext == ".lmk") {
    source = lmkSourcePath(path);
    ext = lowerExtension(source);
  }
  bool tiff;
  if (ext == ".jpg" || ext == ".jpe" || ext == ".jpeg")
    tiff = false;
  else if (ext == ".tif" || ext == ".tiff" || isTiffRawExtension(ext))
    tiff = true;
  else
    return kNoExifDate;
  // An absolute source path makes openat ignore dirFd.
  int fd = ::openat(dirFd, (source.empty() ? path : source).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoExifDate;
  // The FileReader temporary is destroyed at the end of this full expression, before the
  // descriptor is closed.
  std::string key = exifDateKeyFromReader(FileReader(fd), tiff);
  ::close(fd);
  return key;
}

// AT_FDCWD resolves a relative path against the current directory.
std::string exifDateKey(const std::string& path) { return exifDateKeyAt(AT_FDCWD, path); }

}  // namespace lumika
