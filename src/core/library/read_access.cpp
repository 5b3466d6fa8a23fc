#include "core/library/read_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/text/cp932.h"

namespace lumika {

namespace {

constexpr const char* kNoPermission = "を読み取る権限がありません。";

}  // namespace

bool readDenied(const std::string& path) {
  // Only files and folders are opened: a device or a fifo under a photo's name is not.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == EACCES;  // a folder on the way is shut
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EACCES || errno == EPERM;
}

MessageLines photoReadDeniedLines(const std::string& name) {
  return {"画像ファイル " + displayText(name), kNoPermission};
}

MessageLines folderReadDeniedLines(const std::string& folder) {
  return {"フォルダ「" + displayText(folder) + "」", kNoPermission};
}

std::string photoReadDeniedText(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return "画像ファイル「" + displayText(name) + "」" + kNoPermission;
}

}  // namespace lumika
