#include "core/services/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumika {

FileLock::FileLock(std::string path, Options options) : path_(std::move(path)), options_(options) {}

FileLock::~FileLock() { release(); }

FileLock::Result FileLock::tryAcquire() {
  if (fd_ >= 0) return Result::kAcquired;
  // Never through a symbolic link, and without waiting on whatever else may sit there. The
  // file stays in place after use: removing it would let two holders lock two different
  // files of the same name. A lock needs no write access, so a file that cannot be opened
  // for writing is locked read-only.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | kFlags, options_.mode);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path_.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return Result::kUnavailable;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (options_.mustBeOwn && st.st_uid != geteuid())) {
    ::close(fd);
    return Result::kUnavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::kHeldElsewhere : Result::kUnavailable;
  }
  fd_ = fd;
  return Result::kAcquired;
}

void FileLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops the flock
  fd_ = -1;
}

}  // namespace lumika
