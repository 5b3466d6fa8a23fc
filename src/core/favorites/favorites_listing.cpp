// Listing a favorites folder and opening a favorite.
#include <filesystem>

#include "core/favorites/favorites_sort.h"
#include "core/favorites/favorites_store.h"
#include "core/library/archive_path.h"
#include "core/library/exif_date.h"
#include "core/library/file_date.h"
#include "core/library/folder_path.h"

namespace lumika {

namespace {

// True when key names a favorite directly in folder (not in a folder below it).
bool isKeyOfFolder(const std::string& key, const std::string& folder) {
  const size_t last = key.rfind(kFavoritesSeparator);
  if (last == std::string::npos) return folder.empty();
  return last == folder.size() && key.compare(0, last, folder) == 0;
}

}  // namespace

std::vector<FavoriteEntry> FavoritesStore::ListFavorites(const std::string& folder,
                                                         FavoritesSort sort) {
  std::vector<FavoriteEntry> entries;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (!isKeyOfFolder(keys_[i], folder)) continue;
    if (entries.size() == kMaxListedFavorites) {
      prompter_.ShowMessageLines(
          {"フォルダ内に300枚以上の写真があります。", "300枚まで読み込めます。"});
      break;
    }
    FavoriteEntry& entry = entries.emplace_back();
    entry.name = favoriteNameOf(keys_[i]);
    entry.source = sources_[i];
    entry.date = fileDateKey(entry.source);
  }
  if (sort.key == 3)
    for (FavoriteEntry& entry : entries) entry.exifDate = exifDateKey(entry.source);
  sortFavorites(entries, sort);
  return entries;
}

std::optional<std::string> FavoritesStore::OpenFavorite(const FavoriteEntry& entry) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string& source = entry.source;
  bool found = !source.empty() && fs::exists(source, ec);
  // A photo inside a ZIP archive: the main window lists the archive's folder.
  if (!found && !source.empty()) found = !splitArchivePath(source).archiveFile.empty();
  // The photo is gone but its Lumika-format file still stands for it.
  if (!found) {
    const std::string name = folder_path::leaf(source);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
      std::string ext = name.substr(dot + 1);
      for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      const std::string lmk = folder_path::parent(source) + "/" + name.substr(0, dot) + "_" +
                              ext + ".lmk";
      found = fs::exists(lmk, ec);
    }
  }
  if (found) return source;
  prompter_.ShowMessageLines({"クリックした写真のファイル", "「" + folder_path::leaf(source) + "」",
                              "が見つかりません。"});
  return std::nullopt;
}

}  // namespace lumika
