#pragma once
// Folders of photos for the transfer tests: files with given bytes and last-write times.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace lumika::test {

inline std::filesystem::path writePhoto(const TempDir& dir, const std::string& relative,
                                        const std::string& bytes, time_t lastWrite) {
  const auto path = dir.write(relative, bytes);
  setFileTime(path, lastWrite);
  return path;
}

inline time_t mtimeOf(const std::filesystem::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mtime;
}

inline mode_t modeOf(const std::filesystem::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace lumika::test
