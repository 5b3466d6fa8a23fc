/*
 * Copies the new photo onto the screen by row or column ranges within the area both bitmaps share;
 * pause() forwards to the refresh callback and, when that reports a stop, copies the whole photo
 * so the effect can end at once.
 */
#include "core/slideshow/transition_canvas.h"

#include <algorithm>
#include <cstring>

namespace lumika {

// The smaller of each size keeps every copy inside both bitmaps.
TransitionCanvas::TransitionCanvas(Bitmap& screen, const Bitmap& frame,
                                   const TransitionRefresh& refresh)
    : screen_(screen),
      frame_(frame),
      refresh_(refresh),
      width_(std::min(screen.width(), frame.width())),
      height_(std::min(screen.height(), frame.height())) {}

void TransitionCanvas::copyRows(int begin, int end) {
  const size_t bytes = 3 * static_cast<size_t>(width_);
  for (int y = begin; y < end; ++y) std::memcpy(screen_.row(y), frame_.row(y), bytes);
}

void TransitionCanvas::copyColumns(int begin, int end) {
  const size_t offset = 3 * static_cast<size_t>(begin);
  const size_t bytes = 3 * static_cast<size_t>(end - begin);
  for (int y = 0; y < height_; ++y)
    std::memcpy(screen_.row(y) + offset, frame_.row(y) + offset, bytes);
}

bool TransitionCanvas::pause(TransitionPump pump) {
  if (refresh_(pump)) return true;
  copyAll();
  return false;
}

}  // namespace lumika
