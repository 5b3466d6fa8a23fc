#pragma once
// The main window's four layouts. The window has no free resizing: the display size (the size
// of the photo view) chooses one of four arrangements of the panels, and a custom display size
// reuses one of them with the view sized to the custom width and height.
#include <string>

namespace lumika {

enum class LayoutKind { k480, k640, k800, k1024 };

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Bounds&) const = default;
};

// What a display size code (settings line 7) stands for.
struct DisplaySize {
  int code = 3;
  int width = 800;   // DisplayWidth
  int height = 600;  // DisplayHeight
  LayoutKind layout = LayoutKind::k800;
  bool custom = false;          // SizeNiniMenu is the checked item
  std::string sizeNiniCaption;  // "任意の大きさ" or "任意（WxH）"
};

// Codes 1, 2, 3, 8 are the fixed sizes; 4 is a custom size with the layout chosen from the size;
// 5, 6, 7, 9 a custom size with the 480, 640, 800, 1024 layout; any other code a custom size with
// the 800 layout.
DisplaySize ResolveDisplaySize(int code, int customWidth, int customHeight);

// The layout a custom size picks by itself: the smallest of the four that holds it.
LayoutKind AutomaticLayout(int width, int height);

// Width of the window's client area (below the menu bar) and the bounds of every control that
// moves between layouts. Bounds are in the coordinates of the control's parent.
struct LayoutGeometry {
  LayoutKind kind = LayoutKind::k800;
  int clientWidth = 0;
  int clientHeight = 0;

  Bounds viewImg;  // left and top of the layout; the size is the display size
  Bounds henshuPnl, henshuLblPnl, henshuLbl, turnLeftBtn, turnRightBtn, wideChk, wideLbl, saveBtn;
  Bounds henshuMigiPnl, henshuShitaPnl;
  Bounds folderPnl, folderShitaPnl, folderMigiPnl, subFolderPnl;
  Bounds explorerBtn, openBtn, okiniBtn;
  Bounds histgramPnl, gashitsuPnl, exifPnl, sideBouPnl;
  bool gashitsuShown = true;
  // The captions of the quality panel are one letter at the end of the histogram title.
  bool singleLetterCaptions = false;

  std::string explorerCaption, openCaption, okiniCaption;

  // Computed from the panels above.
  int folderLblPnlWidth = 0;
  int folderBtnLeft = 0;
  int subFolderUePnlWidth = 0;
  int folderTreeWidth = 0;
  int folderTreeHeight = 0;
  int exifLblPnlWidth = 0;
  int hidukeLblLeft = 0;
  int timeLblLeft = 0;
  int histgramLblPnlWidth = 0;
};

LayoutGeometry LayoutFor(LayoutKind kind, int displayWidth, int displayHeight);
inline LayoutGeometry LayoutFor(const DisplaySize& size) {
  return LayoutFor(size.layout, size.width, size.height);
}

// Rules that depend on the contents of the information and histogram panels.
int FileNameLblWidth(int exifPnlWidth, bool hidukeHasText);
int FileSizeLblLeft(int exifPnlWidth, int fileSizeLblWidth);
int HistDaiPnlLeft(int histgramPnlWidth, int histDaiPnlWidth);

// The strip-direction label in the folder title: "Ｌ" (left to right, direction 1) or "Ｒ" (-1),
// placed at the title panel's width - 14, one pixel further right for direction 1. Any value
// but -1 counts as 1, as the menu checks do.
int NarabikaeLblLeft(int folderLblPnlWidth, int stripDirection);
const char* NarabikaeCaption(int stripDirection);

}  // namespace lumika
