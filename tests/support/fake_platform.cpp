/*
 * Records every trash request first. It fails with "no trash" when no trash folder is set;
 * otherwise it moves the file into that folder under its own name.
 */
#include "support/fake_platform.h"

namespace lumika::test {

bool FakePlatform::moveToTrash(const std::string& path, std::string* error) {
  trashed.push_back(path);
  if (trashDir.empty()) {
    if (error) *error = "no trash";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(trashDir, ec);
  std::filesystem::rename(path, trashDir / std::filesystem::path(path).filename(), ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

}  // namespace lumika::test
