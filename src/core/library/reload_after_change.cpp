/*
 * Resets the view and the displayed photo after the program changes a file. Only when a rescan is
 * asked for and the displayed photo belongs to the list's folder does it rescan under a busy
 * cursor, restore the position and show that photo again.
 */
#include "core/library/reload_after_change.h"

#include <algorithm>

namespace lumika {

namespace {

// Because the cursor is reset in the destructor, it comes back both on return and when rescanList
// throws.
class BusyCursor {
 public:
  explicit BusyCursor(ReloadView& view) : view_(view) { view_.setBusyCursor(true); }
  ~BusyCursor() { view_.setBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  ReloadView& view_;
};

}  // namespace

void reloadAfterChange(PhotoList& list, bool rescan, DisplayedPhoto& displayed, ReloadView& view,
                       const std::function<void()>& rescanList) {
  view.hideCommentImages();
  view.clearHistogram();
  view.clearView();
  displayed.fileName.clear();
  displayed.listIndex = 0;

  if (!rescan || displayed.folder != list.currentFolder) return;

  BusyCursor busy(view);
  // The position is saved before the rescan because scanFolder sets it to 1 or count; with 12
  // saved and 9 entries after, it becomes 9.
  const int remembered = list.position;
  if (rescanList) rescanList();
  // An empty list keeps the position the scan gave it; either way the configured folder
  // remembers it.
  list.setPosition(list.count() > 0 ? std::min(remembered, list.count()) : list.position);
  view.redrawStrips();
  if (list.position >= 1 && list.position <= list.count()) view.showPhoto(list.position);
}

}  // namespace lumika
