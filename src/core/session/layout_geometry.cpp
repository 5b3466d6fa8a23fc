/*
 * Holds the bounds that differ between layouts in a constant table indexed by LayoutKind, and
 * turns display size codes into a LayoutGeometry. ResolveDisplaySize picks the size and layout
 * from a settings code. LayoutFor copies the chosen row, sizes the photo view to the display size,
 * and derives edge lines and inner widths from the copied panels. The functions at the end place
 * labels whose position depends on panel contents or on the strip direction.
 */
#include "core/session/layout_geometry.h"

namespace lumika {

namespace {

// The bounds that differ between the layouts; every other control keeps its place.
struct LayoutTable {
  int clientWidth, clientHeight;
  int viewLeft, viewTop;
  Bounds henshuPnl, henshuLblPnl, henshuLbl, turnLeftBtn, turnRightBtn, wideChk, wideLbl, saveBtn;
  Bounds folderPnl, folderShitaPnl, folderMigiPnl, subFolderPnl;
  Bounds explorerBtn, openBtn, okiniBtn;
  Bounds histgramPnl, gashitsuPnl;
  // False only in the 640 row, where the quality panel keeps its bounds but is hidden.
  bool gashitsuShown;
  Bounds exifPnl, sideBouPnl;
  // The button captions are shorter in the two smaller layouts.
  const char* explorerCaption;
  const char* openCaption;
};

// clang-format off
constexpr LayoutTable kLayouts[] = {
    // 480x360
    {791, 433, 149, 71,
     {728, 1, 61, 68}, {2, 2, 57, 18}, {17, 3, 24, 12}, {2, 24, 28, 20}, {31, 24, 28, 20},
     {3, 46, 14, 17}, {17, 50, 10, 12}, {29, 46, 30, 19},
     {1, 72, 146, 359}, {0, 358, 146, 1}, {146, 72, 1, 359}, {4, 110, 138, 220},
     {4, 333, 32, 22}, {37, 333, 48, 22}, {86, 333, 57, 22},
     {631, 221, 146, 94}, {631, 72, 68, 94}, true,
     {631, 314, 146, 117}, {776, 221, 1, 210},
     "ﾏｲｺﾝ", "上記以外"},
    // 640x480: no quality panel (it keeps its place, hidden)
    {791, 553, 149, 71,
     {728, 1, 61, 68}, {2, 2, 57, 18}, {17, 3, 24, 12}, {2, 24, 28, 20}, {31, 24, 28, 20},
     {3, 46, 14, 17}, {17, 50, 10, 12}, {29, 46, 30, 19},
     {1, 72, 146, 270}, {0, 270, 146, 1}, {146, 72, 1, 270}, {4, 110, 138, 131},
     {4, 244, 32, 22}, {37, 244, 48, 22}, {86, 244, 57, 22},
     {1, 341, 146, 94}, {144, 461, 68, 94}, false,
     {1, 434, 146, 117}, {146, 342, 1, 209},
     "ﾏｲｺﾝ", "上記以外"},
    // 800x600
    {1016, 673, 214, 71,
     {728, 1, 149, 68}, {2, 2, 145, 18}, {61, 3, 24, 12}, {3, 24, 28, 20}, {32, 24, 28, 20},
     {3, 46, 14, 17}, {17, 50, 10, 12}, {30, 46, 30, 19},
     {1, 72, 211, 390}, {0, 390, 211, 1}, {211, 72, 1, 390}, {4, 110, 203, 251},
     {4, 364, 65, 22}, {70, 364, 74, 22}, {145, 364, 63, 22},
     {1, 461, 144, 94}, {144, 461, 68, 94}, true,
     {1, 554, 211, 117}, {211, 461, 1, 210},
     "ﾏｲｺﾝﾋﾟｭｰﾀ", "上記以外から"},
    // 1024x768
    {1240, 841, 214, 71,
     {728, 1, 149, 68}, {2, 2, 145, 18}, {61, 3, 24, 12}, {3, 24, 28, 20}, {32, 24, 28, 20},
     {3, 46, 14, 17}, {17, 50, 10, 12}, {30, 46, 30, 19},
     {1, 72, 211, 558}, {0, 556, 211, 1}, {211, 72, 1, 558}, {4, 110, 203, 418},
     {4, 531, 65, 22}, {70, 531, 74, 22}, {145, 531, 63, 22},
     {1, 629, 144, 94}, {144, 629, 68, 94}, true,
     {1, 722, 211, 117}, {211, 629, 1, 210},
     "ﾏｲｺﾝﾋﾟｭｰﾀ", "上記以外から"},
};
// clang-format on

}  // namespace

// Tested from the smallest layout up. For example, 700x500 fails the 480 and 640 tests and fits in
// 800x600, so it gets k800; 900x500 is wider than 800, so it gets k1024.
LayoutKind AutomaticLayout(int width, int height) {
  if (width <= 480 && height <= 360) return LayoutKind::k480;
  if (width <= 640 && height <= 480) return LayoutKind::k640;
  if (width > 800 || height > 600) return LayoutKind::k1024;
  return LayoutKind::k800;
}

DisplaySize ResolveDisplaySize(int code, int customWidth, int customHeight) {
  DisplaySize d;
  // The code is kept as given, even when it is not one of the listed codes.
  d.code = code;
  auto fixed = [&d](int w, int h, LayoutKind kind) {
    d.width = w;
    d.height = h;
    d.layout = kind;
    d.custom = false;
  };
  switch (code) {
    case 1:
      fixed(480, 360, LayoutKind::k480);
      break;
    case 2:
      fixed(640, 480, LayoutKind::k640);
      break;
    case 3:
      fixed(800, 600, LayoutKind::k800);
      break;
    case 8:
      fixed(1024, 768, LayoutKind::k1024);
      break;
    // Every code other than 1, 2, 3 and 8 takes the custom width and height as passed.
    default:
      d.width = customWidth;
      d.height = customHeight;
      d.custom = true;
      // Code 7 and any unlisted code take the k800 fallback of the last branch.
      d.layout = code == 4   ? AutomaticLayout(customWidth, customHeight)
                 : code == 5 ? LayoutKind::k480
                 : code == 6 ? LayoutKind::k640
                 : code == 9 ? LayoutKind::k1024
                             : LayoutKind::k800;
  }
  // The custom caption carries the size, e.g. code 4 with 1000x700 gives 任意（1000x700）; fixed sizes
  // get the plain caption.
  d.sizeNiniCaption =
      d.custom ? "任意（" + std::to_string(customWidth) + "x" + std::to_string(customHeight) + "）"
               : "任意の大きさ";
  return d;
}

LayoutGeometry LayoutFor(LayoutKind kind, int displayWidth, int displayHeight) {
  // Rows follow the enum order k480, k640, k800, k1024, so the enum value indexes its row
  // directly; a new kind needs a row at the matching place.
  const LayoutTable& t = kLayouts[static_cast<int>(kind)];
  LayoutGeometry g;
  g.kind = kind;
  g.clientWidth = t.clientWidth;
  g.clientHeight = t.clientHeight;
  // Only the view's position comes from the table; its width and height are whatever display size
  // is passed, custom sizes included.
  g.viewImg = {t.viewLeft, t.viewTop, displayWidth, displayHeight};
  g.henshuPnl = t.henshuPnl;
  g.henshuLblPnl = t.henshuLblPnl;
  g.henshuLbl = t.henshuLbl;
  g.turnLeftBtn = t.turnLeftBtn;
  g.turnRightBtn = t.turnRightBtn;
  g.wideChk = t.wideChk;
  g.wideLbl = t.wideLbl;
  g.saveBtn = t.saveBtn;
  g.folderPnl = t.folderPnl;
  g.folderShitaPnl = t.folderShitaPnl;
  g.folderMigiPnl = t.folderMigiPnl;
  g.subFolderPnl = t.subFolderPnl;
  g.explorerBtn = t.explorerBtn;
  g.openBtn = t.openBtn;
  g.okiniBtn = t.okiniBtn;
  g.histgramPnl = t.histgramPnl;
  g.gashitsuPnl = t.gashitsuPnl;
  g.gashitsuShown = t.gashitsuShown;
  // Taken from the kind, not from the table: only the 640 layout uses one-letter quality captions.
  g.singleLetterCaptions = kind == LayoutKind::k640;
  g.exifPnl = t.exifPnl;
  g.sideBouPnl = t.sideBouPnl;
  g.explorerCaption = t.explorerCaption;
  g.openCaption = t.openCaption;
  g.okiniCaption = "お気に入り";

  // The edit panel's edge lines are one pixel wide, along its inner right and bottom edges, in its
  // own coordinates; the 800 layout's 149x68 panel gives a right line of {148, 0, 1, 68}.
  const Bounds& h = g.henshuPnl;
  g.henshuMigiPnl = {h.width - 1, 0, 1, h.height};
  g.henshuShitaPnl = {0, h.height - 1, h.width, 1};
  // For 1024 the folder panel's bottom line is recomputed two pixels above the panel's bottom: a
  // height of 558 gives top 556.
  if (kind == LayoutKind::k1024)
    g.folderShitaPnl = {0, g.folderPnl.height - 2, g.folderPnl.width, 1};
  // Inner sizes are fixed offsets from the copied panels; a folder panel 211 wide gives a
  // 207-pixel label panel and a button at 183.
  g.folderLblPnlWidth = g.folderPnl.width - 4;
  g.folderBtnLeft = g.folderPnl.width - 28;
  g.subFolderUePnlWidth = g.subFolderPnl.width - 6;
  g.folderTreeWidth = g.subFolderPnl.width - 6;
  g.folderTreeHeight = g.subFolderPnl.height - 12;
  g.exifLblPnlWidth = g.exifPnl.width - 4;
  g.hidukeLblLeft = g.exifPnl.width - 59;
  g.timeLblLeft = g.exifPnl.width - 52;
  g.histgramLblPnlWidth = g.histgramPnl.width - 4;
  return g;
}

// When the date label has text it takes room at the right, so the file name gets 68 pixels less
// instead of 2.
int FileNameLblWidth(int exifPnlWidth, bool hidukeHasText) {
  return hidukeHasText ? exifPnlWidth - 68 : exifPnlWidth - 2;
}

// Places the size label against the panel's right edge, leaving one pixel.
int FileSizeLblLeft(int exifPnlWidth, int fileSizeLblWidth) {
  return exifPnlWidth - fileSizeLblWidth - 1;
}

// Centres the inner histogram panel; integer division puts an odd leftover pixel on the right.
int HistDaiPnlLeft(int histgramPnlWidth, int histDaiPnlWidth) {
  return (histgramPnlWidth - histDaiPnlWidth) / 2;
}

// A title panel 207 wide puts the label at 193 for direction -1 and at 194 for any other value.
int NarabikaeLblLeft(int folderLblPnlWidth, int stripDirection) {
  return folderLblPnlWidth - 14 + (stripDirection == -1 ? 0 : 1);
}

const char* NarabikaeCaption(int stripDirection) { return stripDirection == -1 ? "Ｒ" : "Ｌ"; }

}  // namespace lumika
