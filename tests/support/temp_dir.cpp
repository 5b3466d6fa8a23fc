/*
 * Creates a uniquely named folder below the system temp folder with mkdtemp and deletes it with
 * all its contents when the TempDir is destroyed. write and readFile move whole files as raw
 * bytes. localTime and setFileTime set a file's times to a chosen local date.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumika::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lumika-test-XXXXXX").string();
  // mkdtemp replaces the six X characters inside tmpl's own buffer, so tmpl then holds the real
  // name. A failure throws.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // Errors go into ec instead of throwing, because the destructor must not throw, so cleanup is
  // best effort.
  std::error_code ec;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // owner_all is added rather than set, so the other permission bits stay.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& bytes) const {
  auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return file;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace lumika::test

namespace lumika::test {

time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm local = {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime decide whether daylight saving applies on that date.
  local.tm_isdst = -1;
  return mktime(&local);
}

void setFileTime(const std::filesystem::path& file, time_t t) {
  // The same time is given for both access and modification, and flags 0 follow symbolic links.
  struct timespec times[2] = {{t, 0}, {t, 0}};
  if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot set the file time of " + file.string());
}

}  // namespace lumika::test
