#include "core/library/archive_path.h"

#include <sys/stat.h>

#include "core/library/folder_path.h"

namespace lumika {

ArchivePath splitArchivePath(const std::string& path) {
  // "/a.zip/x/" names the same place as "/a.zip/x".
  std::string current = folder_path::withoutTrailingSlash(path);

  std::string inner;
  struct stat st;
  while (!current.empty() && stat(current.c_str(), &st) != 0) {
    size_t slash = current.rfind('/');
    std::string component = slash == std::string::npos ? current : current.substr(slash + 1);
    if (component.empty()) return {};  // the root was reached
    inner = component + "/" + inner;
    if (slash == std::string::npos) {
      current.clear();
    } else {
      current.erase(slash == 0 ? 1 : slash);  // the parent of "/a" is "/"
    }
  }
  if (current.empty()) return {};
  // Only a regular file can be an archive; a folder means a plain folder path, and other
  // kinds of file (a fifo named x.zip) are never opened.
  if (!S_ISREG(st.st_mode)) return {};
  return {current, inner};
}

}  // namespace lumika
