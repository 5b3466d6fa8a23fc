#pragma once
// What the file commands (delete, rename, move) work on: the list and the displayed photo of
// the main window, the user, the desktop and the thumbnail cache.
#include <array>
#include <optional>
#include <string>

#include "core/library/displayed_photo.h"
#include "core/library/photo_list.h"
#include "core/library/reload_after_change.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"

namespace lumika {

// What the commands ask of the windows, beyond the reload after a change.
class FileOpsHost : public ReloadView {
 public:
  virtual bool panoramaMode() const = 0;
  virtual void repaint() = 0;
  // The rename dialog, prefilled with oldName: the name typed, or nullopt on cancel.
  virtual std::optional<std::string> askNewName(const std::string& oldName) = 0;
  // The file-name labels of the information bar follow the displayed photo's name.
  virtual void refreshFileNameLabels() = 0;
  // scanFolder of list.currentFolder with the main window's sort and direction.
  virtual void scanFolder() = 0;
};

struct FileOpsContext {
  PhotoList& list;
  Prompter& prompter;
  Platform& platform;
  DisplayedPhoto& displayed;
  FileOpsHost& host;
  std::string thumbDir;                  // DataDir/Thumbnail; empty = no cache
  std::array<std::string, 4> slotRoots;  // roots of configured folders 1..3 ([0] unused)

  const std::string& slotRoot(int slot) const {
    return slotRoots[static_cast<size_t>(slot >= 1 && slot <= 3 ? slot : 0)];
  }
};

}  // namespace lumika
