#pragma once
// Where the thumbnail of a photo of a configured folder is kept:
// Thumbnail/NN/<the folder from the root's own name on>/<base>_<ext>.bmp, with a side file
// of the same name ending in ".dat" that holds the photo's rotation.
#include <string>

namespace lumika {

// The cache file of fileName in folder, a folder of configured folder slot (1..3) whose root
// is slotRoot. The folder part starts with the root's last component, taken where the root
// ends (the whole folder when that component is empty, as for the root "/"); its first ":"
// becomes "：". The cache folder is created, with its parents, when it is missing. Empty when
// thumbDir is empty (the cache cannot be used): nothing is cached then.
std::string cacheFilePath(const std::string& thumbDir, int slot, const std::string& slotRoot,
                          const std::string& folder, const std::string& fileName);

// The name of a photo's cache file: <base>_<ext>.bmp.
std::string cacheFileName(const std::string& fileName);

// The cache folder alone, without creating it; empty when thumbDir is empty.
std::string cacheFolderPath(const std::string& thumbDir, int slot, const std::string& slotRoot,
                            const std::string& folder);

// The side file of a cache file: its last four characters replaced by ".dat".
std::string sideFilePath(const std::string& cacheFile);

// The last component of a configured folder's root ("" for "" and "/"); a root ending in
// ":" gives the root without it followed by "：".
std::string rootLeafName(const std::string& slotRoot);

}  // namespace lumika
