#include "core/favorites/favorites_paths.h"

#include <algorithm>

namespace lumika {

// Paths are UTF-8 in memory, where "\" (0x5C) never occurs inside a multi-byte character, so a
// byte search is safe here (it would not be on the CP932 bytes of the files).

std::string favoriteFolderOf(const std::string& key) {
  const size_t at = key.rfind(kFavoritesSeparator);
  return at == std::string::npos ? std::string() : key.substr(0, at);
}

std::string favoriteNameOf(const std::string& key) {
  const size_t at = key.rfind(kFavoritesSeparator);
  return at == std::string::npos ? key : key.substr(at + 1);
}

std::string joinFavoritesPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder + kFavoritesSeparator + name;
}

int favoritesDepth(const std::string& path) {
  return static_cast<int>(std::count(path.begin(), path.end(), kFavoritesSeparator));
}

bool isUnderFavoritesPath(const std::string& path, const std::string& base) {
  if (path.size() < base.size() || path.compare(0, base.size(), base) != 0) return false;
  return path.size() == base.size() || path[base.size()] == kFavoritesSeparator;
}

}  // namespace lumika
