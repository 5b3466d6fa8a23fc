/*
 * Maps a display size code to the favorites grid's columns and rows, using the custom width and
 * height only for code 4.
 */
#include "core/favorites/favorites_grid.h"

namespace lumika {

FavoritesGrid favoritesGrid(int code, int customWidth, int customHeight) {
  switch (code) {
    case 1:
    case 5:
      return {6, 6};
    case 2:
    case 6:
      return {6, 8};
    case 4:
      // The two checks apply in turn: 640x400 fails this one (640 is not above 640, 400 not above
      // 480) but passes the next, giving 6x8.
      if (customWidth > 640 || customHeight > 480) return {8, 10};
      if (customWidth > 480 || customHeight > 360) return {6, 8};
      return {6, 6};
    default:  // 3, 7, 8, 9
      return {8, 10};
  }
}

}  // namespace lumika
