#include "platform/instance_lock.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/library/folder_path.h"

namespace lumika {

namespace {

// The runtime folder belongs to the user alone; the temp folder is shared by all users, so
// the name there carries the user id.
std::string defaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/')
    return folder_path::withoutTrailingSlash(runtime) + "/Lumika2.lock";
  std::error_code ec;
  const auto temp = std::filesystem::temp_directory_path(ec);
  const std::string folder =
      ec ? std::string("/tmp") : folder_path::withoutTrailingSlash(temp.string());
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
    : lock_(folder_path::withoutTrailingSlash(std::move(folder)) + "/Lumika2.lock", ownFile()) {}

bool InstanceLock::tryAcquire() { return lock_.tryAcquire() != FileLock::Result::kHeldElsewhere; }

}  // namespace lumika
