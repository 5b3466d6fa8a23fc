#pragma once
// The favorites window for the whole run: made hidden at start-up, opened by the button
// お気に入り, the menu item "お気に入りウィンドウを開く", Ctrl+B and the add command; what its
// closing asks for (show a favorite, add the displayed photo) is done in the main window.
#include <functional>
#include <memory>
#include <string>

namespace lumika {

class FavoritesStore;
struct FavoritesSession;
class MainSession;
class MainFrame;
class TOkiniForm;
class ThumbnailCache;

class FavoritesWindowBinder {
 public:
  FavoritesWindowBinder(MainFrame& form, MainSession& session, FavoritesStore& store,
                        FavoritesSession& favorites, ThumbnailCache& cache);
  ~FavoritesWindowBinder();

  // Shows the favorites window modally with key selected (empty: none); when it closes, the
  // main window repaints and shows the favorite that was clicked, or adds the displayed photo
  // when that was asked for.
  void OpenFavoritesWindow(const std::string& key);

  // Adds the displayed photo to the favorites without explaining (the window's
  // 表示中写真を追加).
  std::function<void()> addDisplayedSilently;

  TOkiniForm& window() { return *window_; }

 private:
  MainFrame& form_;
  MainSession& session_;
  std::unique_ptr<TOkiniForm> window_;
};

}  // namespace lumika
