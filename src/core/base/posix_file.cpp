/*
 * Implements the POSIX helpers: a held descriptor is closed when replaced, the read and write
 * loops keep a running count so a short transfer resumes where it stopped, and a path is
 * classified by stat or lstat.
 */
#include "core/base/posix_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumika {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

ssize_t readFully(int fd, void* out, size_t n) {
  auto* bytes = static_cast<char*>(out);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, bytes + got, n - got);
    // A signal that interrupted the read is retried; any other error discards the bytes already
    // read.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    // End of file: the count so far, possibly below n, is returned.
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

ssize_t preadFully(int fd, void* out, size_t n, off_t offset) {
  auto* bytes = static_cast<char*>(out);
  size_t got = 0;
  while (got < n) {
    // The offset grows with got, so each retry continues after the bytes already read.
    const ssize_t r = ::pread(fd, bytes + got, n - got, offset + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

bool writeFully(int fd, const void* data, size_t n) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd, bytes + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of zero bytes sets no errno, so EIO is set for the caller.
      if (w == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

PathKind pathKind(const std::string& path, bool followLinks) {
  if (path.empty()) return PathKind::kNone;
  struct stat st;
  // stat follows links and lstat does not; any failure, a dangling link included, gives kNone.
  const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0) return PathKind::kNone;
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kDirectory;
  return PathKind::kOther;
}

}  // namespace lumika
