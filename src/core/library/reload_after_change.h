#pragma once
// The reload that follows a change the program itself made to a file of the current folder.
#include <functional>

#include "core/library/photo_list.h"
#include "core/library/displayed_photo.h"

namespace lumika {

// What the reload asks of the main window.
class ReloadView {
 public:
  virtual ~ReloadView() = default;
  virtual void hideCommentImages() = 0;
  virtual void clearHistogram() = 0;
  // Fills the big view: black in full screen, grey otherwise.
  virtual void clearView() = 0;
  virtual void redrawStrips() = 0;
  // Shows entry index (1..count) of the list.
  virtual void showPhoto(int index) = 0;
  virtual void setBusyCursor(bool busy) = 0;
};

// Clears the view and forgets the displayed photo. With rescan, and when the displayed
// photo's folder is the list's folder, rescans the list (rescanList runs scanFolder with the
// main window's context), keeps the position (at most count), redraws the strips and shows
// the photo at the position.
void reloadAfterChange(PhotoList& list, bool rescan, DisplayedPhoto& displayed, ReloadView& view,
                       const std::function<void()>& rescanList);

}  // namespace lumika
