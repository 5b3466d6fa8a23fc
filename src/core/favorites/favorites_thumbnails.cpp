// Where the thumbnails of favorites live: the main cache for photos of the configured folders,
// else a private file under Thumbnail/OK/<favorites folder>.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/favorites/favorites_store.h"
#include "core/library/folder_path.h"
#include "core/text/text_file.h"
#include "core/thumbs/cache_path.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// A tie holds a path and two numbers.
constexpr size_t kMaxTieLineBytes = 4096;

// A name that stays one component of a file path below Thumbnail/OK.
bool isSafeComponent(const std::string& name) {
  // Rejects an empty name, ".", ".." and any name holding '/' or NUL, so one component can neither
  // climb out of Thumbnail/OK nor become several directories.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The rotation code on the second line of a side file; 0 for anything else.
uint8_t rotationOf(const std::vector<std::string>& lines) {
  // A side file with no second line, or an empty one, means rotation 0.
  if (lines.size() < 2 || lines[1].empty()) return 0;
  char* end = nullptr;
  const long value = std::strtol(lines[1].c_str(), &end, 10);
  // strtol must consume the whole line and land in 0..255: "90" gives 90, while "90x" and "300"
  // both give 0.
  if (*end != '\0' || value < 0 || value > 255) return 0;
  return static_cast<uint8_t>(value);
}

// The file that ties a private thumbnail to its photo.
std::string tieFilePath(const std::string& thumbnail) {
  // Swaps the last four characters for ".src", so "a/b.jpg" ties through "a/b.src"; tieThumbnail
  // checks for at least four characters before calling this.
  return thumbnail.substr(0, thumbnail.size() - 4) + ".src";
}

}  // namespace

// The thumbnail, its side file and its tie go together; the error_code overload lets any of them
// be missing without failing.
void FavoritesStore::removePrivateThumbnail(const std::string& thumbnail) {
  std::error_code ec;
  for (const std::string& file :
       {thumbnail, sideFilePath(thumbnail), tieFilePath(thumbnail)})
    fs::remove(file, ec);
}

// Returns {path, size in bytes, modification time in nanoseconds}. It is empty for an empty or
// unstat-able source, so a vanished photo never matches a stored tie.
std::vector<std::string> FavoritesStore::thumbnailTie(const std::string& source) {
  struct stat st;
  if (source.empty() || ::stat(source.c_str(), &st) != 0) return {};
  // Example: 10 s and 5 ns give "10000000005", which catches changes within the same second.
  const long long ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return {source, std::to_string(static_cast<long long>(st.st_size)), std::to_string(ns)};
}

void FavoritesStore::tieThumbnail(const std::string& thumbnail,
                                  const std::vector<std::string>& tie) const {
  std::error_code ec;
  // Nothing is written when there is no tie, when the name is too short for tieFilePath, or when
  // the thumbnail file does not exist yet.
  if (tie.empty() || thumbnail.size() < 4 || !fs::is_regular_file(thumbnail, ec)) return;
  writeTextLinesAtomic(tieFilePath(thumbnail), tie);
}

// Slots 1..3 are tried in order and the first non-empty root containing source wins; 0 means the
// photo is in no configured folder.
int FavoritesStore::slotOfSource(const std::string& source) const {
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string& root = slotRoots[static_cast<size_t>(slot)];
    if (!root.empty() && folder_path::isUnder(source, root)) return slot;
  }
  return 0;
}

std::string FavoritesStore::privateThumbnailPath(const std::string& folder,
                                                 const std::string& name) const {
  // An empty result means there is no private thumbnail: either there is no cache folder or the
  // name is not one safe component.
  if (files_.thumbDir.empty() || !isSafeComponent(name)) return {};
  std::string path = files_.thumbDir + "/OK";
  // Each separator-joined name of folder becomes a directory below OK, so "A", separator, "B"
  // gives OK/A/B. A doubled separator yields an empty piece, which makes the whole result empty;
  // an empty folder puts the file directly in OK.
  for (size_t start = 0; !folder.empty();) {
    const size_t end = folder.find(kFavoritesSeparator, start);
    const std::string component = folder.substr(start, end - start);
    if (!isSafeComponent(component)) return {};
    path += "/" + component;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return path + "/" + cacheFileName(name);
}

// Chooses the thumbnail of a configured folder's photo from the main cache, otherwise the private
// file. It also drops private files that are stale, and sets entry.rotation from the chosen file's
// side file.
std::string FavoritesStore::FavoriteThumbnailPath(const std::string& folder,
                                                  FavoriteEntry& entry) const {
  const std::string own = privateThumbnailPath(folder, entry.name);
  std::error_code ec;
  std::string path;
  if (const int slot = slotOfSource(entry.source); slot > 0) {
    // A private thumbnail made while the folder was not configured is not needed any more.
    if (!own.empty() && fs::exists(own, ec)) {
      removePrivateThumbnail(own);
      // Removing a directory succeeds only when it is empty, so sibling thumbnails keep the folder
      // alive.
      fs::remove(fs::path(own).parent_path(), ec);
    }
    path = cacheFilePath(files_.thumbDir, slot, slotRoots[static_cast<size_t>(slot)],
                         folder_path::parent(entry.source), folder_path::leaf(entry.source));
  } else if (!own.empty()) {
    // The folder is made here so that whoever writes the thumbnail at this path finds it.
    fs::create_directories(fs::path(own).parent_path(), ec);
    path = own;
    if (fs::exists(own, ec)) {
      // The limit allows three lines of the tie's maximum length.
      const auto tie = readTextLines(tieFilePath(own), nullptr, 3 * kMaxTieLineBytes);
      // A missing tie, or a differing path, size or time (including a source that no longer
      // exists), makes the thumbnail stale and it is deleted, so it gets made again.
      if (!tie || *tie != thumbnailTie(entry.source)) removePrivateThumbnail(own);
    }
  }
  // Empty means the photo is outside every configured folder and there is no usable private path.
  if (path.empty()) return path;
  const std::string side = sideFilePath(path);
  if (fs::exists(side, ec))
    if (auto lines = readTextLines(side, nullptr, 4096)) entry.rotation = rotationOf(*lines);
  return path;
}

// For each selected entry, deletes its current thumbnail so that it is regenerated.
// FavoriteThumbnailPath may already have cleaned stale files and updated the rotation.
void FavoritesStore::UpdateFavoriteThumbnail(const std::string& folder,
                                             std::vector<FavoriteEntry>& entries) {
  for (FavoriteEntry& entry : entries) {
    if (!entry.selected) continue;
    const std::string path = FavoriteThumbnailPath(folder, entry);
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
    // Only private thumbnails carry a tie file; main cache entries have none.
    if (!path.empty() && slotOfSource(entry.source) == 0) fs::remove(tieFilePath(path), ec);
  }
}

}  // namespace lumika
