#pragma once
// What the main window does when the change watcher reports: compare the shown folder with
// the photo list and rescan only when they differ, keeping the photo at the position by name;
// a folder that has gone falls back to the root of its configured folder.
#include <array>
#include <string>

#include "core/library/photo_extensions.h"
#include "core/library/photo_list.h"

namespace lumika {

class ReconcileHost {
 public:
  virtual ~ReconcileHost() = default;
  // The tree of the active configured folder, rebuilt down to folder.
  virtual void rebuildTree(const std::string& folder) = 0;
  // scanFolder of list.currentFolder with the main window's sort and direction.
  virtual void scanFolder() = 0;
  virtual void redrawStrips(int first, bool resetSelection) = 0;
};

// True when an entry of the list is no longer on disk, or the folder holds a photo (by its
// extension) whose name the list lacks (compared without regard to case).
bool folderDiffersFromList(const PhotoList& list, const PhotoExtensions& extensions);

// The OnChange handler: nothing while watchEnabled is clear; one report absorbed after the
// program's own change (ignoreNextChange); otherwise the reconcile. slotRoots are the roots
// of configured folders 1..3. Returns true when the list was scanned anew.
bool reconcileWithFolder(PhotoList& list, const PhotoExtensions& extensions,
                         const std::array<std::string, 4>& slotRoots, ReconcileHost& host);

}  // namespace lumika
