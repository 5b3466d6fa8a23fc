#pragma once
// Binds "表示中写真を「お気に入り」に追加" (the two menu items and Ctrl+D) to the add dialog:
// the displayed photo is added to a favorites folder, and the favorites window then opens on
// it.
#include <functional>
#include <string>

namespace lumika {

class FavoritesStore;
class MainSession;
class MainFrame;
class TOkiniAddForm;
struct FavoritesSession;

class FavoritesAddBinder {
 public:
  FavoritesAddBinder(MainFrame& form, MainSession& session, FavoritesStore& store,
                     FavoritesSession& favorites);

  // The add command. explaining (the menu items): with no photo displayed, say what the
  // command is for; without it (Ctrl+D, the favorites window's add request) do nothing then.
  void AddDisplayedToFavorites(bool explaining);

  // Opens the favorites window on a key (set by the program; empty: nothing).
  std::function<void(const std::string& key)> openFavoritesWindow;
  // Runs the dialog modally and returns its result; replaceable for tests.
  std::function<int(TOkiniAddForm&)> runDialog;

 private:
  MainFrame& form_;
  MainSession& session_;
  FavoritesStore& store_;
  FavoritesSession& favorites_;
};

}  // namespace lumika
