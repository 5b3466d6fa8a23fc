#include "core/services/file_copy.h"

#include "core/base/posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

namespace lumika {

namespace {

constexpr size_t kBufferSize = 1 << 20;  // the largest piece one call moves

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

constexpr time_t kStaleSeconds = 60;

// Stale temporary files are looked for once per folder and run: they come only from a copy
// that was killed, so a later copy into the same folder has nothing new to find.
void removeStaleOnce(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> done;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!done.insert(folder).second) return;
  }
  removeStaleCopyTemporaries(folder, ::time(nullptr));
}

// Flushes a folder's entries (a new name in it) to disk. File systems that cannot flush a
// folder say EINVAL; their names are as safe as they get. Returns 0 or an errno value.
int syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return err;
}

}  // namespace

bool isCopyTemporaryName(const std::string& name) {
  const std::string prefix = kCopyTempPrefix;
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

int removeStaleCopyTemporaries(const std::string& folder, time_t now) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const int fd = ::dirfd(dir);
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (!isCopyTemporaryName(e->d_name)) continue;
    struct stat st;
    // The change time, which no copy can set back: a copy under way changes its file with
    // every piece and with the stamping of its times just before the rename.
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_ctime > now - kStaleSeconds)
      continue;
    if (::unlinkat(fd, e->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

FileCopy::~FileCopy() { abandon(); }

void FileCopy::closeFiles() {
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  in_ = out_ = -1;
}

void FileCopy::fail(const std::string& reason) {
  reason_ = reason;
  closeFiles();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  state_ = State::kFailed;
}

void FileCopy::abandon() {
  if (state_ != State::kCopying) return;
  fail("abandoned");
}

bool FileCopy::begin(const std::string& from, const std::string& to) {
  abandon();
  kernelCopy_ = true;
  state_ = State::kCopying;
  reason_.clear();
  targetExisted_ = false;
  copied_ = 0;
  target_ = to;
  temp_.clear();
  in_ = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_ < 0 || ::fstat(in_, &source_) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  if (!S_ISREG(source_.st_mode)) {
    fail("not a regular file");
    return false;
  }
  struct stat existing;
  if (::lstat(to.c_str(), &existing) == 0) {
    targetExisted_ = true;
    fail(std::strerror(EEXIST));
    return false;
  }
  const std::string folder = parentOf(to);
  removeStaleOnce(folder);
  // Readable by the user alone until it is complete; it takes the source's mode then.
  std::string name = (folder == "/" ? std::string() : folder) + "/" + kCopyTempPrefix + "XXXXXX";
  out_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (out_ < 0) {
    fail(std::strerror(errno));
    return false;
  }
  temp_ = name;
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
    if (!writeFully(out_, buffer_.data(), static_cast<size_t>(n))) {
      fail(std::strerror(errno));
      return state_;
    }
    copied_ += n;
    budget -= static_cast<size_t>(n);
  }
  return state_;
}

// The end of the source was reached: the copy is checked, stamped, flushed and named.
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
  if (::fsync(out_) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  const int out = out_;
  out_ = -1;
  if (::close(out) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  const int err = renameNoReplace(temp_, target_);
  if (err != 0) {
    targetExisted_ = err == EEXIST;
    fail(std::strerror(err));
    return false;
  }
  temp_.clear();
  if (const int syncErr = syncFolder(parentOf(target_)); syncErr != 0) {
    // The name may not survive a power cut: the copy does not count (the source stays).
    ::unlink(target_.c_str());
    fail(std::strerror(syncErr));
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
