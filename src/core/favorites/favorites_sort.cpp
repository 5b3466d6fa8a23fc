#include "core/favorites/favorites_sort.h"

#include <algorithm>

#include "core/library/sort_list.h"

namespace lumika {

bool favoritesOutOfOrder(const FavoriteEntry& a, const FavoriteEntry& b, FavoritesSort sort) {
  const bool ascending = sort.order == 1;
  if (sort.key == 2 || sort.key == 3) {
    const std::string& da = sort.key == 2 ? a.date : a.exifDate;
    const std::string& db = sort.key == 2 ? b.date : b.exifDate;
    if (da != db) return ascending ? da > db : da < db;
  }
  const int byName = compareNames(a.name, b.name);
  return ascending ? byName > 0 : byName < 0;
}

void sortFavorites(std::vector<FavoriteEntry>& entries, FavoritesSort sort) {
  // The exchange sort swaps neighbours only when they are out of order, so the result is the
  // stable sort in which a goes first when (b, a) would be swapped.
  std::stable_sort(entries.begin(), entries.end(),
                   [sort](const FavoriteEntry& a, const FavoriteEntry& b) {
                     return favoritesOutOfOrder(b, a, sort);
                   });
}

}  // namespace lumika
