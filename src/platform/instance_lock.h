#pragma once
// The lock that marks the first running copy of the viewer: an exclusive flock on
// "Lumika2.lock" in the user's runtime folder, taken without waiting and kept until the
// process ends. The kernel drops it when the process dies, crash included, so the next
// copy that asks gets it.
#include <string>

namespace lumika {

class InstanceLock {
 public:
  // The lock file in $XDG_RUNTIME_DIR, or in the system temp folder when that is unset.
  InstanceLock();
  // The lock file in the given folder.
  explicit InstanceLock(std::string folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock without waiting. True when this object holds it (also when it already
  // did); false while another holder has it or the file cannot be opened.
  bool tryAcquire();
  bool held() const { return fd_ >= 0; }
  // Gives the lock up; a later tryAcquire may take it again.
  void release();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace lumika
