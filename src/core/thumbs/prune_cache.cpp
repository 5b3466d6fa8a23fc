/*
 * Walks the thumbnail cache of each configured folder slot and permanently deletes, without
 * asking, entries whose photos or folders no longer exist. pruneThumbnailCache lists the
 * subfolders of each Thumbnail/0k, pruneCache deletes any subfolder not named after the slot
 * root's last component and hands the matching one to pruneFolder, which compares the cache tree
 * with the photo tree recursively. Cache file names are mapped back to photo names by
 * cachedPhotoName. Filesystem calls report errors through error codes, and std::exception from a
 * deletion is caught, so what cannot be read or deleted stays.
 */
#include "core/thumbs/prune_cache.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/library/folder_path.h"
#include "core/services/shf_operation.h"
#include "core/thumbs/cache_path.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// Undo is off, so nothing goes to the trash; a folder goes with its contents.
void deletePermanently(const std::string& path, Platform* platform) {
  TShfOperation op(platform);
  op.OperationF = foDELETE;
  op.Options.ALLOWUNDO = false;
  op.FromFFList = {path};
  try {
    op.Execute();  // what cannot be deleted stays
  } catch (const std::exception&) {
  }
}

bool isEmptyFolder(const std::string& path) {
  std::error_code ec;
  // A folder that cannot be read counts as not empty and is kept.
  return fs::is_empty(path, ec) && !ec;
}

// One cached folder and its photo folder.
void pruneFolder(const std::string& cacheFolder, const std::string& photoFolder,
                 Platform* platform) {
  // Entries are gathered first and deleted afterwards, so the deletions do not disturb the
  // directory iteration.
  std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
  std::error_code ec;
  for (fs::directory_iterator it(cacheFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    // A symlink to a folder counts as a file entry: its target is not descended into, and it is
    // judged by its name like a cache file.
    const bool folder = it->is_directory(typeEc) && !it->is_symlink(typeEc);
    entries.emplace_back(it->path().filename().string(), folder);
  }
  for (const auto& [name, folder] : entries) {
    const std::string cached = cacheFolder + "/" + name;
    const std::string counterpart = photoFolder + "/" + name;
    if (folder) {
      std::error_code e;
      const fs::file_status st = fs::status(counterpart, e);
      if (fs::is_directory(st)) {
        pruneFolder(cached, counterpart, platform);
      } else if (!fs::exists(st)) {
        // The counterpart is neither a folder nor a file, so the whole cached subtree goes.
        deletePermanently(cached, platform);
      }
      // A file (a ZIP archive) keeps the thumbnails of its members.
      continue;
    }
    const std::string photo = cachedPhotoName(name);
    std::error_code e;
    // A side file maps to the same photo as its cache file (a_jpg.dat and a_jpg.bmp both give
    // a.jpg), so both stay while the photo exists; a name that maps to no photo is deleted.
    if (!photo.empty() && fs::exists(photoFolder + "/" + photo, e)) continue;
    deletePermanently(cached, platform);
    // Checked only after a file deletion, so a folder emptied only by removing subfolders stays.
    if (isEmptyFolder(cacheFolder)) deletePermanently(cacheFolder, platform);
  }
}

}  // namespace

// Examples: a_jpg.bmp gives rest a_jpg, n = 5, rest[1] is "_", so a.jpg; b_jpeg.bmp gives b_jpeg,
// n = 6, rest[2] is not "_" but rest[1] is, so b.jpeg. readme_.bmp, made from a name without a
// dot, gives "".
std::string cachedPhotoName(const std::string& cacheFileName) {
  if (cacheFileName.size() < 4) return {};
  const std::string rest = cacheFileName.substr(0, cacheFileName.size() - 4);
  const size_t n = rest.size();
  // The three-character extension is tried before the four-character one.
  if (n >= 4 && rest[n - 4] == '_') return rest.substr(0, n - 4) + "." + rest.substr(n - 3);
  if (n >= 5 && rest[n - 5] == '_') return rest.substr(0, n - 5) + "." + rest.substr(n - 4);
  return {};
}

void pruneCache(int k, const std::string& expectedName, const std::string& slotCacheFolder,
                const std::string& subfolder, const std::string& slotRoot, Platform* platform) {
  (void)k;
  const std::string cached = slotCacheFolder + "/" + subfolder;
  // An empty expected name (unset root or "/") removes every subfolder of the slot; with root
  // /data/trip any subfolder other than trip goes whole.
  if (expectedName.empty() || subfolder != expectedName) {
    deletePermanently(cached, platform);
    return;
  }
  // The subfolder named after the root's leaf stands for the root itself:
  // Thumbnail/01/trip/x_jpg.bmp is checked against /data/trip/x.jpg.
  pruneFolder(cached, folder_path::withoutTrailingSlash(slotRoot), platform);
}

void pruneThumbnailCache(const std::string& thumbDir, const std::array<std::string, 3>& roots,
                         Platform* platform) {
  for (int k = 1; k <= 3; ++k) {
    const std::string& root = roots[static_cast<size_t>(k - 1)];
    // The same Thumbnail/0k layout that cacheFolderPath builds from "/0" and the slot number.
    const std::string base = thumbDir + "/0" + std::to_string(k);
    const std::string label = rootLeafName(root);
    std::vector<std::string> subfolders;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      // Only folders are collected; files lying directly in Thumbnail/0k are left alone.
      if (it->is_directory(typeEc)) subfolders.push_back(it->path().filename().string());
    }
    for (const std::string& sub : subfolders) pruneCache(k, label, base, sub, root, platform);
  }
}

}  // namespace lumika
