/*
 * Sorts file names into the photos, movies and today's camera kinds that a transfer takes, counts
 * the camera files a run would leave behind, and names date folders. The classic kinds are matched
 * by extensionKey, and the rest by cameraKindOf. The flags passed to isTransferKind are also what
 * countLeftBehind uses to decide which camera files stay behind.
 */
#include "core/files/transfer_kinds.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>

namespace lumika {

std::string extensionKey(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  // At most the dot and three characters are kept, so "a.JPEG" gives ".jpe" and "a.tiff" gives
  // ".tif"; a dot before the last slash, as in "d.x/file", yields empty.
  std::string key = name.substr(dot, 4);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool isMovieKind(const std::string& name) {
  const std::string key = extensionKey(name);
  // Camera video counts as a movie whatever the otherKinds option says.
  return key == ".mov" || key == ".avi" || key == ".mpg" || key == ".mpe" ||
         cameraKindOf(name) == CameraKind::kVideo;
}

bool isTransferKind(const std::string& name, bool movies, bool otherKinds) {
  const std::string key = extensionKey(name);
  // Classic photos are taken whatever the flags.
  if (key == ".jpg" || key == ".jpe" || key == ".bmp" || key == ".tif") return true;
  if (key == ".mov" || key == ".avi" || key == ".mpg" || key == ".mpe") return movies;
  // With otherKinds off the switch sees kNone and falls to false.
  switch (otherKinds ? cameraKindOf(name) : CameraKind::kNone) {
    case CameraKind::kRaw:
    case CameraKind::kHeif:
    case CameraKind::kOtherImage:
      return true;
    case CameraKind::kVideo:
      return movies;
    default:
      return false;
  }
}

int LeftBehind::total() const {
  int n = 0;
  for (int c : count) n += c;
  return n;
}

LeftBehind countLeftBehind(const std::string& folder, bool movies, bool otherKinds) {
  LeftBehind left;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return left;
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const CameraKind kind = cameraKindOf(e->d_name);
    // fstatat with flags 0 follows links, so a link to a regular camera file counts too.
    if (kind == CameraKind::kNone || isTransferKind(e->d_name, movies, otherKinds)) continue;
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
      ++left.count[static_cast<size_t>(kind)];
  }
  ::closedir(dir);
  return left;
}

std::string dateFolderName(time_t lastWrite) {
  struct tm t {};
  if (!::localtime_r(&lastWrite, &t)) return "00-0000";
  char text[16];
  // For 3 January 2004 the year gives 104 + 1900 = 2004, and 2004 % 100 = 4, so the result is
  // "04-0103".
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
