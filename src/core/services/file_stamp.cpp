/*
 * Builds a FileStamp from fstat of an open descriptor or from stat of a path; only the path form,
 * which follows links, turns away anything but a regular file.
 */
#include "core/services/file_stamp.h"

#include <sys/stat.h>

namespace lumika {

namespace {

FileStamp stampFrom(const struct stat& st) {
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  return FileStamp{st.st_dev, st.st_ino, st.st_size,
                   st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> fileStampOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return stampFrom(st);
}

std::optional<FileStamp> fileStampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return stampFrom(st);
}

}  // namespace lumika
