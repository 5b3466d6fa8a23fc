// The operations that change the store. Each one changes the working lists and saves the
// files it changed; the two parallel lists always change together.
#include <algorithm>
#include <filesystem>

#include "core/favorites/favorites_store.h"
#include "core/library/folder_path.h"
#include "core/text/text_file.h"

namespace lumika {

namespace {

// The depth-ordered place of a new folder path: before the first line at least as deep (at the
// end when there is none); a top-level path goes first.
size_t depthOrderedIndex(const std::vector<std::string>& folders, const std::string& path) {
  const int depth = favoritesDepth(path);
  if (depth == 0) return 0;
  const auto at = std::find_if(folders.begin(), folders.end(), [depth](const std::string& line) {
    return favoritesDepth(line) >= depth;
  });
  return static_cast<size_t>(at - folders.begin());
}

// A name the store can hold as one component of a path.
bool isOneComponent(const std::string& name) {
  return !name.empty() && name.find(kFavoritesSeparator) == std::string::npos;
}

}  // namespace

bool FavoritesStore::addMissingFolders(const std::string& folder) {
  // A favorite always lies in a listed folder, so that the tree can reach it.
  bool added = false;
  for (size_t at = 0; !folder.empty() && at != std::string::npos;) {
    at = folder.find(kFavoritesSeparator, at + 1);
    const std::string path = folder.substr(0, at);
    if (hasFolder(path)) continue;
    folders_.insert(folders_.begin() + static_cast<std::ptrdiff_t>(depthOrderedIndex(folders_, path)),
                    path);
    added = true;
  }
  return added;
}

std::optional<std::string> FavoritesStore::AddFavorite(const std::string& folder,
                                                       const std::string& name,
                                                       const std::string& source) {
  const std::string key =
      joinFavoritesPath(folder, name.empty() ? folder_path::leaf(source) : name);
  if (hasKey(key)) {
    prompter_.ShowMessageLines({"入力された写真名は、すでにお気に入りに存在します。",
                                "写真名を変更後、再度「決定」なさってください。"});
    return std::nullopt;
  }
  const std::vector<std::string> folders = folders_;
  const int unsavedBefore = unsavedFiles_;
  const int folderFile = addMissingFolders(folder) ? kFoldersFile : 0;
  keys_.push_back(key);
  sources_.push_back(source);
  if (save(folderFile | kKeysFile | kSourcesFile, true)) return key;
  // A favorite that is not on disk is not added: the user is told, and may try again.
  keys_.pop_back();
  sources_.pop_back();
  folders_ = folders;
  if (unsavedBefore == 0) unsavedFiles_ = 0;  // the lists are as the files are again
  prompter_.ShowMessageLines({"お気に入りに追加できませんでした。",
                              "（ファイル「" + folder_path::leaf(failedFile_) + "」に書き込めません）",
                              "ディスクの空き容量と書き込みの権限を確かめてください。"});
  return std::nullopt;
}

void FavoritesStore::RemoveFavorites(const std::string& folder,
                                     const std::vector<FavoriteEntry>& entries) {
  for (const FavoriteEntry& entry : entries) {
    const auto at = std::find(keys_.begin(), keys_.end(), joinFavoritesPath(folder, entry.name));
    if (at != keys_.end()) {
      sources_.erase(sources_.begin() + (at - keys_.begin()));
      keys_.erase(at);
    }
    if (slotOfSource(entry.source) == 0) {
      const std::string thumbnail = privateThumbnailPath(folder, entry.name);
      if (!thumbnail.empty()) removePrivateThumbnail(thumbnail);
    }
  }
  save(kKeysFile | kSourcesFile);
}

bool FavoritesStore::RenameFavorite(const std::string& folder, const std::string& oldName,
                                    const std::string& newName) {
  const std::string oldKey = joinFavoritesPath(folder, oldName);
  const std::string newKey = joinFavoritesPath(folder, newName);
  if (newName.empty() || newKey == oldKey) return false;
  if (hasKey(newKey)) {
    prompter_.ShowMessageLines({"入力されたお気に入り名は、すでに存在",
                                "していますので、変更できませんでした。"});
    return false;
  }
  const auto at = std::find(keys_.begin(), keys_.end(), oldKey);
  if (at == keys_.end()) return false;
  *at = newKey;
  save(kKeysFile);
  return true;
}

bool FavoritesStore::MoveFavorite(const std::string& folder, const std::string& name,
                                  const std::string& target) {
  const std::string oldKey = joinFavoritesPath(folder, name);
  const std::string newKey = joinFavoritesPath(target, name);
  if (hasKey(newKey)) {
    if (newKey == oldKey)
      prompter_.ShowMessageLines({"移動元と移動先のフォルダが同じです。"});
    else
      prompter_.ShowMessageLines({"移動先に、すでに同名のお気に入りが存在",
                                  "していますので、移動できませんでした。"});
    return false;
  }
  const auto at = std::find(keys_.begin(), keys_.end(), oldKey);
  if (at == keys_.end()) return false;
  *at = newKey;
  save((addMissingFolders(target) ? kFoldersFile : 0) | kKeysFile);
  return true;
}

std::optional<std::string> FavoritesStore::CreateFavoritesFolder(const std::string& parent,
                                                                 const std::string& name) {
  // A name with "\" would make a path of another depth than the tree shows.
  if (!isOneComponent(name)) return std::nullopt;
  const std::string path = joinFavoritesPath(parent, name);
  if (hasFolder(path)) return std::nullopt;
  addMissingFolders(parent);
  folders_.insert(folders_.begin() + static_cast<std::ptrdiff_t>(depthOrderedIndex(folders_, path)),
                  path);
  save(kFoldersFile);
  return path;
}

bool FavoritesStore::canDeleteFavoritesFolder(const std::string& path,
                                              const std::vector<std::string>& instructionLines) {
  if (path.empty()) return false;
  const bool holdsFavorites = std::any_of(keys_.begin(), keys_.end(), [&](const std::string& key) {
    return favoriteFolderOf(key) == path;
  });
  if (holdsFavorites) {
    MessageLines lines{"お気に入り写真が「空のフォルダ」のみ削除できます。",
                       "お気に入り写真を全て外して空にしたい場合は"};
    lines.insert(lines.end(), instructionLines.begin(), instructionLines.end());
    prompter_.ShowMessageLines(lines);
    return false;
  }
  const std::string prefix = path + kFavoritesSeparator;
  const bool hasSubfolder = std::any_of(folders_.begin(), folders_.end(),
                                        [&](const std::string& line) {
                                          return line.compare(0, prefix.size(), prefix) == 0;
                                        });
  if (hasSubfolder) {
    prompter_.ShowMessageLines({"「サブフォルダが作られていないフォルダ」のみ", "削除できます。",
                                "このフォルダを削除するには、まず「サブフォルダ」を",
                                "削除してください。"});
    return false;
  }
  return true;
}

void FavoritesStore::DeleteFavoritesFolder(const std::string& path) {
  const auto at = std::find(folders_.begin(), folders_.end(), path);
  if (at == folders_.end()) return;
  folders_.erase(at);
  save(kFoldersFile);
}

std::optional<std::string> FavoritesStore::RenameFavoritesFolder(const std::string& path,
                                                                 const std::string& newName) {
  if (path.empty() || !isOneComponent(newName)) return std::nullopt;
  const std::string newPath = joinFavoritesPath(favoriteFolderOf(path), newName);
  if (newPath == path) return std::nullopt;
  if (hasFolder(newPath)) {
    prompter_.ShowMessageLines({"フォルダ名「" + newName + "」は",
                                "すでに存在していますので、フォルダ名を変更できません。"});
    return std::nullopt;
  }
  for (std::string& line : folders_)
    if (isUnderFavoritesPath(line, path)) line.replace(0, path.size(), newPath);
  // Only keys inside the folder follow it: a favorite one level up that happens to bear the
  // folder's name is another thing.
  const std::string prefix = path + kFavoritesSeparator;
  for (std::string& key : keys_)
    if (key.compare(0, prefix.size(), prefix) == 0) key.replace(0, path.size(), newPath);
  save(kFoldersFile | kKeysFile);
  return newPath;
}

void FavoritesStore::RenameSourcePrefix(const std::string& oldFolder,
                                        const std::string& newFolder) {
  // The store is read again first, as the favorites windows may not have been opened; working
  // lists that still wait for a save are the store themselves and stay.
  if (unsavedFiles_ == 0) readStore();
  const std::string prefix = folder_path::withoutTrailingSlash(oldFolder);
  const std::string replacement = folder_path::withoutTrailingSlash(newFolder);
  if (prefix.empty() || prefix == "/") return;
  bool changed = false;
  for (std::string& source : sources_) {
    if (source.compare(0, prefix.size(), prefix) != 0) continue;
    if (source.size() > prefix.size() && source[prefix.size()] != '/') continue;
    source.replace(0, prefix.size(), replacement);
    changed = true;
  }
  if (changed) save(kSourcesFile);
}

}  // namespace lumika
