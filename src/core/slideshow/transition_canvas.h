#pragma once
// The screen picture and the new photo a transition works between, over the area they share,
// with the copies and the pause every effect uses.
#include "core/slideshow/slide_transition.h"

namespace lumika {

class TransitionCanvas {
 public:
  TransitionCanvas(Bitmap& screen, const Bitmap& frame, const TransitionRefresh& refresh);

  int width() const { return width_; }
  int height() const { return height_; }
  Bitmap& screen() { return screen_; }
  const Bitmap& frame() const { return frame_; }

  // The whole new photo onto the screen at once.
  void copyAll() { copyRows(0, height_); }
  void copyRows(int begin, int end);
  void copyColumns(int begin, int end);

  // Lets the window repaint and handle input. When the show was stopped meanwhile, the whole
  // new photo is put on the screen and false comes back: the effect ends there.
  bool pause(TransitionPump pump);

 private:
  Bitmap& screen_;
  const Bitmap& frame_;
  const TransitionRefresh& refresh_;
  int width_, height_;
};

}  // namespace lumika
