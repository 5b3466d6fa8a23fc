#pragma once
// The scan that fills the photo list from a plain folder or a folder inside a ZIP archive.
#include <array>
#include <functional>
#include <string>

#include "core/library/photo_extensions.h"
#include "core/library/photo_list.h"
#include "core/services/prompter.h"
#include "core/library/displayed_photo.h"

namespace lumika {

// The message shown when a folder holds more photos than the list can take.
inline const MessageLines kTooManyPhotosLines = {"フォルダ内に10000枚以上の写真があります。",
                                                 "10000枚まで読み込めます。"};

struct ScanContext {
  const PhotoExtensions& extensions;
  int sortMode = 1;        // 1 name, 2 file date, 3 Exif date
  int stripDirection = 1;  // 1 left to right (ascending), -1 right to left
  Prompter& prompter;
  // The photo in the view, relocated in the new list; may be null.
  DisplayedPhoto* displayed = nullptr;
  // Roots of configured folders 1..3 ([0] unused); the watcher follows the root of the
  // configured folder being browsed.
  std::array<std::string, 4> slotRoots{};
  // Hands the folder to watch to the change watcher; may be empty.
  std::function<void(const std::string&)> watchFolder{};
  // Shows (true) and restores (false) the busy cursor; may be empty. Not called while a
  // slideshow runs.
  std::function<void(bool)> setBusyCursor{};
  bool slideshowRunning = false;
};

// Rebuilds the list from list.currentFolder: photos in the order the folder returns them, at
// most PhotoList::kCapacity (the message of kTooManyPhotosLines is shown once when more are
// met), then sorted. position ends at 1 in direction 1, else at count. A folder that the user
// may not read lists nothing and shows folderReadDeniedLines.
void scanFolder(PhotoList& list, const ScanContext& context);

// The folder the change watcher follows for a list: the root of the configured folder
// (folderSlot > 0) or currentFolder; for an archive location, the folder holding the archive.
std::string chooseWatchFolder(const std::string& currentFolder, int folderSlot,
                              const std::string& slotRoot);

}  // namespace lumika
