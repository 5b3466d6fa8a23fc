#pragma once
// An exclusive lock on a file, taken without waiting and kept until it is released or the
// process ends (the kernel drops it then, crash included). Two opens of the same file are
// two holders, in one process or in two.
#include <string>

namespace lumika {

class FileLock {
 public:
  enum class Result { kAcquired, kHeldElsewhere, kUnavailable };

  struct Options {
    // Permissions of a new lock file.
    unsigned mode = 0600;
    // Only a file that belongs to this user counts (a lock in a folder shared by all users).
    bool mustBeOwn = false;
  };

  explicit FileLock(std::string path) : FileLock(std::move(path), Options()) {}
  FileLock(std::string path, Options options);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting: kAcquired when this object holds it (also when it already
  // did), kHeldElsewhere while another holder has it, kUnavailable when the file cannot be
  // used (cannot be opened or created, is a symbolic link, not a plain file, or not the
  // user's own when that is required).
  Result tryAcquire();
  bool held() const { return fd_ >= 0; }
  // Gives the lock up; a later tryAcquire may take it again.
  void release();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Options options_;
  int fd_ = -1;
};

}  // namespace lumika
