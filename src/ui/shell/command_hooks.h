#pragma once
// The commands that the keys, the wheel and the strips start but that other parts of the
// program carry out. A hook left empty does nothing.
#include <functional>

namespace lumika {

struct SlideFlags {
  bool running = false;
  bool waiting = false;       // between two photos
  bool inTransition = false;  // revealing the next photo
};

struct CommandHooks {
  // Folder tree.
  std::function<void()> previousFolder;
  std::function<void()> nextFolder;
  // Thumbnail cache: the thumbnail of the photo at the strip position made again.
  std::function<void()> refreshThumbnail;
  // Favorites.
  std::function<void()> addToFavorites;
  std::function<void()> openFavorites;
  // The displayed photo (called only while one is displayed).
  std::function<void()> rotateLeft;
  std::function<void()> rotateRight;
  std::function<void()> deletePhoto;
  std::function<void()> renamePhoto;
  std::function<void()> saveAsDisplayed;
  std::function<void()> fullScreen;
  std::function<void()> leaveZoom;  // leaves zoom or panorama when either is on
  // Slideshow.
  std::function<void()> slideshow;
  std::function<SlideFlags()> slideFlags;
  std::function<void()> stopSlideshow;
  std::function<void()> skipSlideWait;
  // The keyboard operation list; when empty, the help menu's item is used.
  std::function<void()> showKeyboardHelp;

  SlideFlags slide() const { return slideFlags ? slideFlags() : SlideFlags{}; }
  static void run(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace lumika
