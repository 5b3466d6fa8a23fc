#pragma once
// Moving through the photo list: the strip's scrolls (a step, a page, the first and the last
// page), the next and previous photo (a whole group in the panorama modes), and an entry
// chosen on the strip. The navigator keeps the list's position within its limits and tells
// its listeners what follows; it neither paints nor shows anything itself. The main window,
// the full screen and the slideshow all move through it.
#include <functional>

#include "core/base/hook.h"
#include "core/library/displayed_photo.h"
#include "core/library/photo_list.h"

namespace lumika {

struct PhotoStep;

class PhotoNavigator {
 public:
  // direction: the strip direction in force (1 from the left, -1 from the right);
  // panoramaMode: 0 one photo, 1 and 2 two photos, 3 four photos.
  PhotoNavigator(PhotoList& list, const DisplayedPhoto& displayed, std::function<int()> direction,
                 std::function<int()> panoramaMode);

  // The position moved: the strips are painted again from the left (1) or the right (-1);
  // followPointer: the hover feedback is checked again at the pointer afterwards.
  Hook<int, bool> moved;
  // The photo at the position is shown: showing first (quiet: the pointer stays where it is,
  // else it visits the selection frame meanwhile), then show, then shown.
  Hook<bool> showing;
  Hook<int> show;
  Hook<bool> shown;

  // The strip's scrolls; false when the strip does not move. wideVisible: the wide window's
  // 39 slots are on screen.
  bool stepForward(int n, bool wideVisible);
  bool stepBack(int n);
  bool toFirst();
  bool toLast();
  // The last full page of the wide window.
  bool toLastWide();
  // One press of the next or previous photo (shift: bit 0 Shift, bit 2 Ctrl): the selection
  // moves when the view shows the photo at it, and the photo at the selection is shown.
  void nextPhoto(int shift, bool quiet);
  void previousPhoto(int shift, bool quiet);
  // An entry chosen on the strip: it becomes the position and is shown.
  void select(int entry);

 private:
  bool moveTo(int position, int paintFrom);
  void showStep(const PhotoStep& step, int paintFrom, bool quiet);

  PhotoList& list_;
  const DisplayedPhoto& displayed_;
  std::function<int()> direction_;
  std::function<int()> panoramaMode_;
};

}  // namespace lumika
