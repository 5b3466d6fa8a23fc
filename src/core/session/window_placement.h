#pragma once
// Keeping the main window on the screen, and the offset of a second running copy.

namespace lumika {

struct WindowPos {
  int left = 0;
  int top = 0;
  bool operator==(const WindowPos&) const = default;
};

// A copy started while another runs opens this far right and down of the stored position.
constexpr int kCascadeOffset = 32;

// Pulls a window of the given size back onto the screen: its right and bottom edges inside,
// then left at least 0 and top at least -4.
WindowPos placeMainWindow(WindowPos pos, int width, int height, int screenWidth, int screenHeight);

}  // namespace lumika
