#pragma once
// What the main window, the favorites window and the add dialog share about the favorites
// for the whole run (not saved).
#include <string>

namespace lumika {

struct FavoritesSession {
  // The favorites folder shown (empty = the root). Starts at the root.
  std::string currentFolder;
  // The key to select when the favorites window opens next; empty = none.
  std::string keyToShow;
};

}  // namespace lumika
