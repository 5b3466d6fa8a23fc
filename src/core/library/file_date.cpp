#include "core/library/file_date.h"

#include <sys/stat.h>

#include <cstdio>

namespace lumika {

std::string fileDateKey(time_t mtime) {
  struct tm local;
  if (!localtime_r(&mtime, &local)) return kNoFileDate;
  const int year = local.tm_year + 1900;
  // The key has room for four year digits only.
  if (year < 0 || year > 9999) return kNoFileDate;
  char key[32];
  std::snprintf(key, sizeof key, "%04d%02d%02d%02d%02d%02d", year, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return key;
}

std::string fileDateKey(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return kNoFileDate;
  return fileDateKey(st.st_mtime);
}

}  // namespace lumika
