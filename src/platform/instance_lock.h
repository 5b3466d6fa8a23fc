#pragma once
// The lock that marks the first running copy of the viewer for this user: an exclusive flock
// on "Lumika2.lock" in the user's runtime folder, or, without one, on "Lumika2-<user id>.lock"
// in the system temp folder, taken without waiting and kept until the process ends. The
// kernel drops it when the process dies, crash included, so the next copy that asks gets it.
#include <string>

#include "core/services/file_lock.h"

namespace lumika {

class InstanceLock {
 public:
  // The lock file of this user: in $XDG_RUNTIME_DIR, else in the system temp folder.
  InstanceLock();
  // The lock file "Lumika2.lock" in the given folder.
  explicit InstanceLock(std::string folder);
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock without waiting. False only while another copy holds it; true when this
  // object holds it (also when it already did), and also when no lock file can be used at
  // all (another user's file or a link in its place, a missing folder): nothing then shows
  // that another copy runs.
  bool tryAcquire();
  bool held() const { return lock_.held(); }
  // Gives the lock up; a later tryAcquire may take it again.
  void release() { lock_.release(); }

  const std::string& path() const { return lock_.path(); }

 private:
  FileLock lock_;
};

}  // namespace lumika
