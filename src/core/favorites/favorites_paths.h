#pragma once
// Favorites folder paths and keys: names joined by "\", whatever the file system uses. The
// empty path is the root. A key is a folder path and a favorite name ("folder\name"), or the
// name alone at the root.
#include <string>

namespace lumika {

inline constexpr char kFavoritesSeparator = '\\';

// The folder part of a key or folder path: the text before its last "\" ("" when none).
std::string favoriteFolderOf(const std::string& key);
// The name part of a key: the text after its last "\" (the whole key when none).
std::string favoriteNameOf(const std::string& key);
// folder + "\" + name, or the name alone at the root (empty folder).
std::string joinFavoritesPath(const std::string& folder, const std::string& name);
// The number of "\" in a path.
int favoritesDepth(const std::string& path);
// True when path is base itself or lies under it (base followed by "\").
bool isUnderFavoritesPath(const std::string& path, const std::string& base);

}  // namespace lumika
