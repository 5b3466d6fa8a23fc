#include "core/library/file_date.h"

#include <sys/stat.h>

namespace lumika {

std::string fileDateKey(time_t mtime) {
  struct tm local;
  if (!localtime_r(&mtime, &local)) return kNoFileDate;
  const int year = local.tm_year + 1900;
  // The key has room for four year digits only.
  if (year < 0 || year > 9999) return kNoFileDate;
  // Written digit by digit: a folder scan makes one key per photo.
  std::string key(14, '0');
  auto put = [&key](size_t at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
      key[at + i] = static_cast<char>('0' + value % 10);
  };
  put(0, year, 4);
  put(4, local.tm_mon + 1, 2);
  put(6, local.tm_mday, 2);
  put(8, local.tm_hour, 2);
  put(10, local.tm_min, 2);
  put(12, local.tm_sec, 2);
  return key;
}

std::string fileDateKey(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return kNoFileDate;
  return fileDateKey(st.st_mtime);
}

}  // namespace lumika
