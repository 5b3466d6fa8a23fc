#include "core/thumbs/cache_bmp.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/base/posix_file.h"
#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/bmp_reader.h"
#include "core/viewing/bmp_writer.h"

namespace lumika {

namespace {

constexpr size_t kHeaderSize = kBmpHeaderSize;

uint32_t get16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

// Written under a fresh name and renamed over the old file. Not flushed to the disk: a cache
// file lost in a crash, or left short, is simply made again.
bool writeWhole(const std::string& path, const std::string& bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  const std::string temp =
      path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const auto fail = [&](int code) {
    if (error) *error = path + ": " + std::strerror(code);
    return false;
  };
  if (fd < 0) return fail(errno);
  if (!writeFully(fd, bytes.data(), bytes.size())) {
    const int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(code);
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return fail(code);
  }
  return true;
}

}  // namespace

bool writeCacheBmp(const std::string& path, const Bitmap& bitmap, std::string* error) {
  return writeWhole(path, encodeBmp24(bitmap), error);
}

CacheRead readCacheBmp(const std::string& path, Bitmap& bitmap) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? CacheRead::kMissing : CacheRead::kInvalid;
  // The file this program writes (a 40-byte header, 54 + 240 * 60 bytes) is read in one go.
  constexpr int kRowBytes = kThumbWidth * 3;
  constexpr size_t kOwnSize = kHeaderSize + size_t{kRowBytes} * kThumbHeight;
  uint8_t buffer[kOwnSize + 1];
  const ssize_t got = readFully(fd, buffer, sizeof buffer);
  ::close(fd);
  if (got == static_cast<ssize_t>(kOwnSize) && buffer[0] == 'B' && buffer[1] == 'M' && get32(buffer + 14) == 40 &&
      static_cast<int32_t>(get32(buffer + 18)) == kThumbWidth && get16(buffer + 28) == 24 &&
      get32(buffer + 30) == 0 && get32(buffer + 10) == kHeaderSize) {
    const int32_t height = static_cast<int32_t>(get32(buffer + 22));
    if (height == kThumbHeight || height == -kThumbHeight) {
      bitmap.resize(kThumbWidth, kThumbHeight);
      for (int y = 0; y < kThumbHeight; ++y) {
        const int fileRow = height > 0 ? kThumbHeight - 1 - y : y;
        std::memcpy(bitmap.row(y), buffer + kHeaderSize + size_t{kRowBytes} * fileRow, kRowBytes);
      }
      return CacheRead::kRead;
    }
  }
  // Any other BMP of the right size (written by another program) is read the long way.
  Bitmap other;
  if (!readBmp(path, other).ok() || other.width() != kThumbWidth || other.height() != kThumbHeight)
    return CacheRead::kInvalid;
  bitmap = other;
  return CacheRead::kRead;
}

}  // namespace lumika
