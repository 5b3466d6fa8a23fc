#pragma once
// The few POSIX pieces every layer uses: a file descriptor and a directory stream closed when
// they go, reads and writes that carry on after a signal or a short count, and what a path
// names.
#include <dirent.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace lumika {

// An open file descriptor, closed when it goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset(int fd = -1);
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// An open directory stream, closed when it goes.
struct DirStreamCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirStreamCloser>;
inline UniqueDir openDirectory(const std::string& path) { return UniqueDir(opendir(path.c_str())); }

// Reads up to n bytes, carrying on after signals and short counts: the bytes read (fewer at
// the end of the file), or -1 with errno set.
ssize_t readFully(int fd, void* out, size_t n);
// The same at an offset, leaving the file position alone.
ssize_t preadFully(int fd, void* out, size_t n, off_t offset);
// Writes all n bytes, carrying on after signals and short counts; false with errno set (EIO
// when the system wrote nothing without saying why).
bool writeFully(int fd, const void* data, size_t n);

enum class PathKind { kNone, kFile, kDirectory, kOther };
// What the path names, links followed (a dangling link is kNone) or, with followLinks false,
// the name itself (a link is kOther). An empty path names nothing.
PathKind pathKind(const std::string& path, bool followLinks = true);
inline bool isDirectory(const std::string& path) { return pathKind(path) == PathKind::kDirectory; }
inline bool isRegularFile(const std::string& path) { return pathKind(path) == PathKind::kFile; }
// A directory itself, not a link to one.
inline bool isRealDirectory(const std::string& path) {
  return pathKind(path, false) == PathKind::kDirectory;
}
// Something answers to the path, links followed.
inline bool pathExists(const std::string& path) { return pathKind(path) != PathKind::kNone; }
// The name is taken in its folder, even by a dangling link.
inline bool nameExists(const std::string& path) {
  return pathKind(path, false) != PathKind::kNone;
}

}  // namespace lumika
