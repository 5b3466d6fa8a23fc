#include "core/services/file_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lumika {

namespace {

constexpr size_t kBufferSize = 1 << 20;  // the largest piece one call moves

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileCopy::~FileCopy() { abandon(); }

void FileCopy::closeFiles() {
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  in_ = out_ = -1;
}

void FileCopy::fail(const std::string& reason) {
  reason_ = reason;
  const bool created = out_ >= 0;
  closeFiles();
  if (created) ::unlink(target_.c_str());
  state_ = State::kFailed;
}

void FileCopy::abandon() {
  if (state_ != State::kCopying) return;
  fail("abandoned");
}

bool FileCopy::begin(const std::string& from, const std::string& to, bool flush) {
  abandon();
  flush_ = flush;
  kernelCopy_ = true;
  state_ = State::kCopying;
  reason_.clear();
  targetExisted_ = false;
  copied_ = 0;
  target_ = to;
  in_ = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_ < 0 || ::fstat(in_, &source_) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  if (!S_ISREG(source_.st_mode)) {
    fail("not a regular file");
    return false;
  }
  out_ = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out_ < 0) {
    targetExisted_ = errno == EEXIST;
    fail(std::strerror(errno));
    return false;
  }
  ::posix_fadvise(in_, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (buffer_.empty()) buffer_.resize(kBufferSize);
  return true;
}

FileCopy::State FileCopy::step(size_t maxBytes) {
  if (state_ != State::kCopying) return state_;
  size_t budget = maxBytes == 0 ? SIZE_MAX : maxBytes;
  while (budget > 0) {
    const size_t want = std::min(budget, buffer_.size());
    if (kernelCopy_) {
      // In the kernel, as cp does; a file system that cannot gives EXDEV, EINVAL or ENOSYS
      // before anything is written, and the plain loop takes over.
      const ssize_t n = ::copy_file_range(in_, nullptr, out_, nullptr, want, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) &&
          copied_ == 0) {
        kernelCopy_ = false;
        continue;
      }
      if (n < 0) {
        if (errno == EINTR) continue;
        fail(std::strerror(errno));
        return state_;
      }
      if (n == 0) {
        if (!finish()) return state_;
        state_ = State::kDone;
        return state_;
      }
      copied_ += n;
      budget -= static_cast<size_t>(n);
      continue;
    }
    const ssize_t n = ::read(in_, buffer_.data(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(std::strerror(errno));
      return state_;
    }
    if (n == 0) {
      if (!finish()) return state_;
      state_ = State::kDone;
      return state_;
    }
    if (!writeAll(out_, buffer_.data(), static_cast<size_t>(n))) {
      fail(std::strerror(errno));
      return state_;
    }
    copied_ += n;
    budget -= static_cast<size_t>(n);
  }
  return state_;
}

// The end of the source was reached: the copy is checked, stamped and flushed.
bool FileCopy::finish() {
  struct stat written;
  // A source that shrank or vanished meanwhile (a card pulled out) reads short: compare
  // with its size at the start, not just with what was read.
  if (::fstat(out_, &written) != 0 || written.st_size != copied_ || copied_ != source_.st_size) {
    fail("size of the copy differs from the source");
    return false;
  }
  ::fchmod(out_, source_.st_mode & 07777);
  const struct timespec times[2] = {source_.st_atim, source_.st_mtim};
  ::futimens(out_, times);
  if (flush_ && ::fsync(out_) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  const int out = out_;
  out_ = -1;
  if (::close(out) != 0) {
    const int err = errno;
    ::unlink(target_.c_str());
    if (in_ >= 0) ::close(in_);
    in_ = -1;
    reason_ = std::strerror(err);
    state_ = State::kFailed;
    return false;
  }
  ::close(in_);
  in_ = -1;
  return true;
}

bool copyFileSafely(const std::string& from, const std::string& to, std::string* reason,
                    bool* targetExisted) {
  FileCopy copy;
  if (copy.begin(from, to)) copy.step();
  const bool ok = copy.state() == FileCopy::State::kDone;
  if (!ok && reason) *reason = copy.reason();
  if (!ok && targetExisted) *targetExisted = copy.targetExisted();
  return ok;
}

int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: check, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace lumika
