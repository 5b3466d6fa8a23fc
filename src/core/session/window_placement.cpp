/*
 * Keeps the main window on the screen by moving it only. The lower bounds are applied last, so
 * they win when the window is larger than the screen.
 */
#include "core/session/window_placement.h"

#include <algorithm>

namespace lumika {

WindowPos placeMainWindow(WindowPos pos, int width, int height, int screenWidth, int screenHeight) {
  if (screenWidth < width + pos.left) pos.left = screenWidth - width;
  if (screenHeight < height + pos.top) pos.top = screenHeight - height;
  pos.left = std::max(pos.left, 0);
  pos.top = std::max(pos.top, -4);
  return pos;
}

}  // namespace lumika
