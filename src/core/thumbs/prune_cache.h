#pragma once
// The monthly removal of cache entries whose photos are gone.
#include <array>
#include <string>

namespace lumika {

class Platform;

// Prunes the subfolder of slotCacheFolder (Thumbnail/0k) of configured folder k, whose root is
// slotRoot. A subfolder whose name is not the expected name (the root's last component; empty
// for an unset root or "/") goes as a whole. Otherwise every cache file whose photo no longer
// exists in the photo folder (root + the path below the subfolder) is deleted, and its folder
// too when that leaves it empty; a cached folder whose counterpart is neither a folder nor a
// file goes as a whole, one whose counterpart is a file (a ZIP archive) stays untouched.
// Deletions are permanent and never ask.
void pruneCache(int k, const std::string& expectedName, const std::string& slotCacheFolder,
                const std::string& subfolder, const std::string& slotRoot,
                Platform* platform = nullptr);

// The photo a cache or side file stands for: the name without its last four characters,
// with "_" + the last three or four characters turned into "." + them; "" when it has none.
std::string cachedPhotoName(const std::string& cacheFileName);

// The pruning of all three configured folders' caches below thumbDir.
void pruneThumbnailCache(const std::string& thumbDir, const std::array<std::string, 3>& roots,
                         Platform* platform = nullptr);

}  // namespace lumika
