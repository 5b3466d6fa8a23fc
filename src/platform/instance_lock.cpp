#include "platform/instance_lock.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumika {

namespace {

std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The runtime folder belongs to the user alone; the temp folder is shared by all users, so
// the name there carries the user id.
std::string defaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return withoutTrailingSlashes(runtime) + "/Lumika2.lock";
  std::error_code ec;
  const auto temp = std::filesystem::temp_directory_path(ec);
  const std::string folder = ec ? std::string("/tmp") : withoutTrailingSlashes(temp.string());
  return folder + "/Lumika2-" + std::to_string(geteuid()) + ".lock";
}

FileLock::Options ownFile() {
  FileLock::Options options;
  options.mode = 0600;
  options.mustBeOwn = true;
  return options;
}

}  // namespace

InstanceLock::InstanceLock() : lock_(defaultPath(), ownFile()) {}

InstanceLock::InstanceLock(std::string folder)
    : lock_(withoutTrailingSlashes(std::move(folder)) + "/Lumika2.lock", ownFile()) {}

bool InstanceLock::tryAcquire() { return lock_.tryAcquire() != FileLock::Result::kHeldElsewhere; }

}  // namespace lumika
