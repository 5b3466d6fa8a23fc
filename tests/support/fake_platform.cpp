#include "support/fake_platform.h"

#include <filesystem>

namespace lumika::test {

bool FakePlatform::moveToTrash(const std::string& path, std::string* error) {
  if (!trashWorks) {
    if (error) *error = "trash unavailable";
    return false;
  }
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  trashed.push_back(path);
  return !ec;
}

}  // namespace lumika::test
