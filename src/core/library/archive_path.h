#pragma once
// Archive locations: the path of a ".zip" file, optionally followed by folders inside it,
// such as /photos/trip.zip/day1/noon.
#include <string>

namespace lumika {

struct ArchivePath {
  std::string archiveFile;  // the archive file, "" when the path names no archive
  std::string innerFolder;  // "day1/noon/" (names joined with "/", trailing "/"); "" = root
};

// Walks up from the path until it names something that exists. A regular file found that
// way is the archive; a folder (a plain folder path), the root or nothing at all yields two
// empty strings.
ArchivePath splitArchivePath(const std::string& path);

}  // namespace lumika
