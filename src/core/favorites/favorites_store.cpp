#include "core/favorites/favorites_store.h"

#include <utility>

namespace lumika {

FavoritesStore::FavoritesStore(FavoritesFiles files, Prompter& prompter)
    : files_(std::move(files)), prompter_(prompter) {}

}  // namespace lumika
