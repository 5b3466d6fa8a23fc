#include "core/files/thumbnail_carry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/posix_file.h"
#include "core/library/folder_path.h"
#include "core/services/file_copy.h"
#include "core/thumbs/cache_path.h"

namespace lumika {

namespace {

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// One cache file to its new place; true when the old one is gone afterwards. An entry already
// lying under the new name belongs to no photo (the photo's new name was free, or its old file
// was overwritten) and is replaced, so the photo never shows another photo's thumbnail.
bool carryOne(const std::string& from, const std::string& to, bool move) {
  ::unlink(to.c_str());
  if (move) {
    const int err = renameNoReplace(from, to);
    if (err == 0) return true;
    if (err != EXDEV) return false;
  }
  if (!copyFileSafely(from, to)) return false;
  return move && ::unlink(from.c_str()) == 0;
}

}  // namespace

void dropThumbnail(const CacheSlot& cache, const std::string& folder, const std::string& name) {
  if (cache.slot <= 0 || cache.thumbDir.empty() || !folder_path::isUnder(folder, cache.slotRoot))
    return;
  const std::string cacheFolder = cacheFolderPath(cache.thumbDir, cache.slot, cache.slotRoot, folder);
  if (cacheFolder.empty()) return;
  const std::string thumb = cacheFolder + "/" + cacheFileName(name);
  ::unlink(thumb.c_str());
  ::unlink(sideFilePath(thumb).c_str());
}

void carryThumbnail(const CacheSlot& cache, const std::string& fromFolder,
                    const std::string& fromName, const std::string& toFolder,
                    const std::string& toName, bool photoMoved) {
  if (cache.slot <= 0 || cache.thumbDir.empty()) return;
  const std::string oldFolder =
      cacheFolderPath(cache.thumbDir, cache.slot, cache.slotRoot, fromFolder);
  const std::string oldThumb =
      nameExists(oldFolder)
          ? cacheFilePath(cache.thumbDir, cache.slot, cache.slotRoot, fromFolder, fromName)
          : std::string();
  if (oldThumb.empty() || !nameExists(oldThumb)) {
    dropThumbnail(cache, toFolder, toName);
    return;
  }
  const std::string newThumb =
      cacheFilePath(cache.thumbDir, cache.slot, cache.slotRoot, toFolder, toName);
  if (newThumb.empty() || newThumb == oldThumb) return;
  bool removed = carryOne(oldThumb, newThumb, photoMoved);
  const std::string oldSide = sideFilePath(oldThumb);
  if (nameExists(oldSide)) removed = carryOne(oldSide, sideFilePath(newThumb), photoMoved) && removed;
  if (removed) ::rmdir(parentOf(oldThumb).c_str());  // only when it is empty now
}

}  // namespace lumika
