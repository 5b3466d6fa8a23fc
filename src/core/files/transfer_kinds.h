#pragma once
// Which files a transfer takes, and the date folder a file goes into.
#include <array>
#include <ctime>
#include <string>

#include "core/library/camera_kinds.h"

namespace lumika {

// The lower-cased first four characters of a name's extension, dot included (".jpe" for
// "a.JPEG"); empty when the name has no extension.
std::string extensionKey(const std::string& name);

// A photo (".jpg", ".jpe", ".bmp", ".tif" by extensionKey) or, with movies on, a movie.
// With otherKinds on, also the RAW, HEIF and other image files of today's cameras and phones
// (as photos) and their video (as movies).
bool isTransferKind(const std::string& name, bool movies, bool otherKinds = false);
// ".mov", ".avi", ".mpg", ".mpe", and the video of today's cameras (".mp4", ".mts" ...).
bool isMovieKind(const std::string& name);

// How many files of each of today's camera kinds (indexed by CameraKind) a folder holds that
// a run with these options does not take: they stay behind unless the user is told.
struct LeftBehind {
  std::array<int, kCameraKindCount> count{};
  int total() const;
};
LeftBehind countLeftBehind(const std::string& folder, bool movies, bool otherKinds);

// "YY-MMDD" of a local time ("04-0103" for 3 January 2004).
std::string dateFolderName(time_t lastWrite);
// The date folder of a file by its last-write time; "00-0000" when it cannot be read.
std::string dateFolderOf(const std::string& path);

}  // namespace lumika
