#pragma once
// The size of the favorites windows from the display size: the favorites window's grid of
// thumbnails (columns and rows of 85x65 cells) and the add dialog, which is as high as it.
namespace lumika {

struct FavoritesGrid {
  int columns = 6;
  int rows = 6;
  // The last cell holds the paging buttons.
  int slotCount() const { return columns * rows - 1; }
  // The client height both windows share.
  int clientHeight() const { return rows * 65 + 10; }
  int clientWidth() const { return columns * 85 + 214; }
};

// Codes 1 and 5 give 6x6, 2 and 6 give 6x8, 3, 7, 8 and 9 give 8x10; code 4 (a size of the
// user's own with the automatic window) follows the custom size: 8x10 above 640x480, 6x8
// above 480x360, else 6x6.
FavoritesGrid favoritesGrid(int displaySizeCode, int customWidth, int customHeight);

}  // namespace lumika
