#include "core/thumbs/cache_path.h"

#include <filesystem>
#include <system_error>

#include "core/library/folder_path.h"

namespace lumika {

using folder_path::leaf;
using folder_path::withoutTrailingSlash;

namespace {

constexpr const char* kFullWidthColon = "：";

}  // namespace

std::string rootLeafName(const std::string& slotRoot) {
  const std::string root = withoutTrailingSlash(slotRoot);
  if (root.empty() || root == "/") return {};
  if (root.back() == ':') return root.substr(0, root.size() - 1) + kFullWidthColon;
  return leaf(root);
}

std::string cacheFolderPath(const std::string& thumbDir, int slot, const std::string& slotRoot,
                            const std::string& folder) {
  if (thumbDir.empty()) return {};  // no usable cache folder
  const std::string root = withoutTrailingSlash(slotRoot);
  const std::string rootLeaf = leaf(root);
  std::string rel = folder;
  if (!rootLeaf.empty()) {
    // The leaf where the root itself ends: /data/a/trip of the root /data/a is a/trip, not
    // ata/a/trip. A folder outside its root falls back to the first occurrence of the leaf.
    const auto at = folder_path::isUnder(folder, root) ? root.size() - rootLeaf.size()
                                                       : folder.find(rootLeaf);
    if (at != std::string::npos) rel = folder.substr(at);
  }
  const auto colon = rel.find(':');
  if (colon != std::string::npos) rel.replace(colon, 1, kFullWidthColon);
  // The folder part is always below the slot's folder, whatever slashes it starts or ends with.
  size_t first = rel.find_first_not_of('/');
  rel = first == std::string::npos ? std::string() : rel.substr(first);
  rel = withoutTrailingSlash(rel);
  if (rel == "/") rel.clear();
  std::string dir = thumbDir + "/0" + std::to_string(slot);
  if (!rel.empty()) dir += "/" + rel;
  return dir;
}

std::string cacheFilePath(const std::string& thumbDir, int slot, const std::string& slotRoot,
                          const std::string& folder, const std::string& fileName) {
  const std::string dir = cacheFolderPath(thumbDir, slot, slotRoot, folder);
  if (dir.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows when the file is written
  return dir + "/" + cacheFileName(fileName);
}

std::string cacheFileName(const std::string& fileName) {
  std::string base = fileName, ext;
  const auto dot = fileName.find_last_of('.');
  if (dot != std::string::npos) {
    base = fileName.substr(0, dot);
    ext = fileName.substr(dot + 1);
  }
  return base + "_" + ext + ".bmp";
}

std::string sideFilePath(const std::string& cacheFile) {
  if (cacheFile.size() < 4) return cacheFile + ".dat";
  return cacheFile.substr(0, cacheFile.size() - 4) + ".dat";
}

}  // namespace lumika
