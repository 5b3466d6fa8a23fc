#pragma once
// The order of a favorites listing: by name, by file date or by Exif shooting date, ascending
// or descending; equal dates fall back to the name.
#include <vector>

#include "core/favorites/favorites_store.h"

namespace lumika {

// True when a, standing just before b, must change places with it (the exchange sort's test).
// Names compare as file names do (compareNames); dates as their 14-digit keys.
bool favoritesOutOfOrder(const FavoriteEntry& a, const FavoriteEntry& b, FavoritesSort sort);

// Sorts the listing; entries that compare equal keep their file order, as the neighbour
// exchange sort leaves them. Key 3 needs exifDate filled in.
void sortFavorites(std::vector<FavoriteEntry>& entries, FavoritesSort sort);

}  // namespace lumika
