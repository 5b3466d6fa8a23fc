#include "core/files/transfer_kinds.h"

#include <sys/stat.h>

#include <cstdio>

namespace lumika {

std::string extensionKey(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string key = name.substr(dot, 4);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool isMovieKind(const std::string& name) {
  const std::string key = extensionKey(name);
  return key == ".mov" || key == ".avi" || key == ".mpg" || key == ".mpe";
}

bool isTransferKind(const std::string& name, bool movies) {
  const std::string key = extensionKey(name);
  if (key == ".jpg" || key == ".jpe" || key == ".bmp" || key == ".tif") return true;
  return movies && isMovieKind(name);
}

std::string dateFolderName(time_t lastWrite) {
  struct tm t {};
  if (!::localtime_r(&lastWrite, &t)) return "00-0000";
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d%02d", (t.tm_year + 1900) % 100, t.tm_mon + 1,
                t.tm_mday);
  return text;
}

std::string dateFolderOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "00-0000";
  return dateFolderName(st.st_mtime);
}

}  // namespace lumika
