/*
 * Writes and removes files of the thumbnail cache; each failure's reason is prefixed with the
 * file's path so the error box can name the file.
 */
#include "core/thumbs/rotation_side_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/text_file.h"

namespace lumika {

bool writeSideFile(const std::string& sideFile, uint8_t rotation, std::string* error) {
  if (writeTextLinesAtomic(sideFile, {"100", std::to_string(rotation)}, error)) return true;
  if (error) *error = sideFile + ": " + *error;
  return false;
}

bool removeCacheFile(const std::string& path, std::string* error) {
  // A file that is already gone (ENOENT) counts as removed.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  if (error) *error = path + ": " + std::strerror(errno);
  return false;
}

}  // namespace lumika
