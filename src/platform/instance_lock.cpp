#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumika {

namespace {

constexpr const char* kLockName = "Lumika2.lock";

std::string defaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  std::error_code ec;
  const auto temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : temp.string();
}

}  // namespace

InstanceLock::InstanceLock() : InstanceLock(defaultFolder()) {}

InstanceLock::InstanceLock(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  path_ = folder + "/" + kLockName;
}

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::tryAcquire() {
  if (fd_ >= 0) return true;
  // The file stays in place after use: removing it would let two copies lock two different
  // files of the same name.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops the flock
  fd_ = -1;
}

}  // namespace lumika
