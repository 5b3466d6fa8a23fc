/*
 * Checks in table form how a display code and a custom view size become a DisplaySize, and how
 * LayoutFor turns a layout kind and view size into a client size and the bounds of each panel. The
 * first test drives ResolveDisplaySize alone. The second feeds each layout its own fixed view size
 * and checks the panel edges and label offsets, which are derived from panel widths rather than
 * tabled. The last tests chain ResolveDisplaySize into LayoutFor and check the small helpers that
 * place labels by content.
 */
#include "core/session/layout_geometry.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(DisplaySize, CodesGiveSizeLayoutAndCustomCaption) {
  struct Case {
    int code, customW, customH;
    int width, height;
    LayoutKind layout;
    const char* caption;
  };
  // Codes 1, 2, 3 and 8 give a fixed view and ignore the custom size: code 3 passes 1x1 and still
  // gets 800x600. Code 4 picks the smallest layout whose view holds both sides, so 481x360 is too
  // wide for 480 and moves to 640, and 300x500 is too tall for 640x480 and lands in 800. Codes 5,
  // 6, 7 and 9 keep the custom size in a fixed layout, and any other code is a custom size in the
  // 800 layout.
  const Case cases[] = {
      {1, 0, 0, 480, 360, LayoutKind::k480, "任意の大きさ"},
      {2, 0, 0, 640, 480, LayoutKind::k640, "任意の大きさ"},
      {3, 1, 1, 800, 600, LayoutKind::k800, "任意の大きさ"},
      {8, 0, 0, 1024, 768, LayoutKind::k1024, "任意の大きさ"},
      // Automatic window: the smallest layout that holds the view.
      {4, 600, 450, 600, 450, LayoutKind::k640, "任意（600x450）"},
      {4, 900, 500, 900, 500, LayoutKind::k1024, "任意（900x500）"},
      {4, 400, 300, 400, 300, LayoutKind::k480, "任意（400x300）"},
      {4, 480, 360, 480, 360, LayoutKind::k480, "任意（480x360）"},
      {4, 481, 360, 481, 360, LayoutKind::k640, "任意（481x360）"},
      {4, 640, 481, 640, 481, LayoutKind::k800, "任意（640x481）"},
      {4, 800, 600, 800, 600, LayoutKind::k800, "任意（800x600）"},
      {4, 700, 601, 700, 601, LayoutKind::k1024, "任意（700x601）"},
      {4, 300, 500, 300, 500, LayoutKind::k800, "任意（300x500）"},
      // Fixed layout with a custom view.
      {5, 700, 500, 700, 500, LayoutKind::k480, "任意（700x500）"},
      {6, 320, 240, 320, 240, LayoutKind::k640, "任意（320x240）"},
      {7, 1000, 700, 1000, 700, LayoutKind::k800, "任意（1000x700）"},
      {9, 320, 240, 320, 240, LayoutKind::k1024, "任意（320x240）"},
      // Unknown codes are custom sizes in the 800 layout.
      {0, 500, 400, 500, 400, LayoutKind::k800, "任意（500x400）"},
      {200, 500, 400, 500, 400, LayoutKind::k800, "任意（500x400）"},
  };
  for (const Case& c : cases) {
    const DisplaySize d = ResolveDisplaySize(c.code, c.customW, c.customH);
    SCOPED_TRACE(testing::Message() << "code " << c.code << " " << c.customW << "x" << c.customH);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.layout, c.layout);
    // custom is expected for every code outside the four fixed ones, the unknown codes 0 and 200
    // included.
    EXPECT_EQ(d.custom, c.code != 1 && c.code != 2 && c.code != 3 && c.code != 8);
    // Only custom sizes put their width and height into the caption; the four fixed codes share
    // one caption.
    EXPECT_EQ(d.sizeNiniCaption, c.caption);
  }
}

TEST(LayoutGeometry, EachLayoutPlacesThePanelsOfItsTable) {
  struct Case {
    LayoutKind kind;
    int clientW, clientH;
    Bounds view, henshu, folder, folderShita, subFolder, explorer, histgram, gashitsu, exif,
        sideBou;
    bool gashitsuShown;
    const char *explorerCaption, *openCaption;
  };
  // clang-format off
  const Case cases[] = {
      {LayoutKind::k480, 791, 433, {149, 71, 480, 360}, {728, 1, 61, 68}, {1, 72, 146, 359},
       {0, 358, 146, 1}, {4, 110, 138, 220}, {4, 333, 32, 22}, {631, 221, 146, 94},
       {631, 72, 68, 94}, {631, 314, 146, 117}, {776, 221, 1, 210}, true, "ﾏｲｺﾝ", "上記以外"},
      {LayoutKind::k640, 791, 553, {149, 71, 640, 480}, {728, 1, 61, 68}, {1, 72, 146, 270},
       {0, 270, 146, 1}, {4, 110, 138, 131}, {4, 244, 32, 22}, {1, 341, 146, 94},
       {144, 461, 68, 94}, {1, 434, 146, 117}, {146, 342, 1, 209}, false, "ﾏｲｺﾝ", "上記以外"},
      {LayoutKind::k800, 1016, 673, {214, 71, 800, 600}, {728, 1, 149, 68}, {1, 72, 211, 390},
       {0, 390, 211, 1}, {4, 110, 203, 251}, {4, 364, 65, 22}, {1, 461, 144, 94},
       {144, 461, 68, 94}, {1, 554, 211, 117}, {211, 461, 1, 210}, true, "ﾏｲｺﾝﾋﾟｭｰﾀ",
       "上記以外から"},
      {LayoutKind::k1024, 1240, 841, {214, 71, 1024, 768}, {728, 1, 149, 68}, {1, 72, 211, 558},
       {0, 556, 211, 1}, {4, 110, 203, 418}, {4, 531, 65, 22}, {1, 629, 144, 94},
       {144, 629, 68, 94}, {1, 722, 211, 117}, {211, 629, 1, 210}, true, "ﾏｲｺﾝﾋﾟｭｰﾀ",
       "上記以外から"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The view size passed is the one in the table, which is each layout's own fixed size, so the
    // client sizes checked here belong to the fixed layouts.
    const LayoutGeometry g = LayoutFor(c.kind, c.view.width, c.view.height);
    SCOPED_TRACE(testing::Message() << "layout " << c.clientW << "x" << c.clientH);
    EXPECT_EQ(g.clientWidth, c.clientW);
    EXPECT_EQ(g.clientHeight, c.clientH);
    EXPECT_EQ(g.viewImg, c.view);
    EXPECT_EQ(g.henshuPnl, c.henshu);
    EXPECT_EQ(g.folderPnl, c.folder);
    EXPECT_EQ(g.folderShitaPnl, c.folderShita);
    // folderMigiPnl is not tabled: it is a one-pixel strip whose left equals the folder panel's
    // width (146 in the 480 layout), running from top 72 for the folder panel's height.
    EXPECT_EQ(g.folderMigiPnl, (Bounds{c.folder.width, 72, 1, c.folder.height}));
    EXPECT_EQ(g.subFolderPnl, c.subFolder);
    EXPECT_EQ(g.explorerBtn, c.explorer);
    EXPECT_EQ(g.histgramPnl, c.histgram);
    EXPECT_EQ(g.gashitsuShown, c.gashitsuShown);
    // In the 640 layout gashitsu is hidden, so its tabled bounds are never compared.
    if (c.gashitsuShown) {
      EXPECT_EQ(g.gashitsuPnl, c.gashitsu);
    }
    // singleLetterCaptions is expected exactly when gashitsu is hidden, which among these four
    // layouts happens only in 640.
    EXPECT_EQ(g.singleLetterCaptions, !c.gashitsuShown);
    EXPECT_EQ(g.exifPnl, c.exif);
    EXPECT_EQ(g.sideBouPnl, c.sideBou);
    EXPECT_EQ(g.explorerCaption, c.explorerCaption);
    EXPECT_EQ(g.openCaption, c.openCaption);
    EXPECT_EQ(g.okiniCaption, "お気に入り");
    // The edges of the edit panel and the sizes that follow the panels.
    EXPECT_EQ(g.henshuMigiPnl, (Bounds{c.henshu.width - 1, 0, 1, 68}));
    EXPECT_EQ(g.henshuShitaPnl, (Bounds{0, 67, c.henshu.width, 1}));
    EXPECT_EQ(g.folderLblPnlWidth, c.folder.width - 4);
    // Each offset is a fixed amount off its panel's width; the 800 folder width of 211 puts the
    // button at 211 - 28 = 183.
    EXPECT_EQ(g.folderBtnLeft, c.folder.width - 28);
    EXPECT_EQ(g.subFolderUePnlWidth, c.subFolder.width - 6);
    EXPECT_EQ(g.folderTreeWidth, c.subFolder.width - 6);
    // In the 800 layout the tree is 251 - 12 = 239 high.
    EXPECT_EQ(g.folderTreeHeight, c.subFolder.height - 12);
    EXPECT_EQ(g.exifLblPnlWidth, c.exif.width - 4);
    EXPECT_EQ(g.hidukeLblLeft, c.exif.width - 59);
    EXPECT_EQ(g.timeLblLeft, c.exif.width - 52);
    EXPECT_EQ(g.histgramLblPnlWidth, c.histgram.width - 4);
    // Every lower panel lies inside the client area.
    for (const Bounds& b : {g.histgramPnl, g.exifPnl, g.sideBouPnl, g.folderPnl}) {
      EXPECT_LE(b.left + b.width, g.clientWidth);
      EXPECT_LE(b.top + b.height, g.clientHeight);
    }
  }
}

TEST(LayoutGeometry, SwitchingTo480PutsTheLowerPanelsInAColumnBesideTheView) {
  // Code 1 resolves to the 480 layout at 480x360, so this takes the table's path through
  // ResolveDisplaySize.
  const LayoutGeometry g = LayoutFor(ResolveDisplaySize(1, 0, 0));
  EXPECT_EQ(g.clientWidth, 791);
  EXPECT_EQ(g.clientHeight, 433);
  // The view spans 149 + 480 = 629, and the three lower panels all start at 631, two pixels to its
  // right.
  for (const Bounds& b : {g.histgramPnl, g.gashitsuPnl, g.exifPnl}) EXPECT_EQ(b.left, 631);
  EXPECT_EQ(g.viewImg.left + g.viewImg.width, 629);  // the column starts right of the view
}

TEST(LayoutGeometry, CustomSizeKeepsTheLayoutsViewCorner) {
  // 600x450 under code 4 resolves to the 640 layout, whose view corner 149,71 is kept while the
  // view takes the custom size; gashitsu stays hidden as in the fixed 640 layout.
  const LayoutGeometry g = LayoutFor(ResolveDisplaySize(4, 600, 450));
  EXPECT_EQ(g.viewImg, (Bounds{149, 71, 600, 450}));
  EXPECT_FALSE(g.gashitsuShown);
  // 400x300 fits the 480 layout, and singleLetterCaptions stays off there, as in the fixed 480
  // layout.
  const LayoutGeometry small = LayoutFor(ResolveDisplaySize(4, 400, 300));
  EXPECT_EQ(small.kind, LayoutKind::k480);
  EXPECT_FALSE(small.singleLetterCaptions);
}

TEST(LayoutGeometry, ContentDependentPlaces) {
  // The label width is the panel width less 68 when the flag is set and less 2 otherwise: 211
  // gives 143 or 209, and 146 gives 78.
  EXPECT_EQ(FileNameLblWidth(211, true), 143);
  EXPECT_EQ(FileNameLblWidth(211, false), 209);
  EXPECT_EQ(FileNameLblWidth(146, true), 78);
  // 211 - 50 - 1 = 160.
  EXPECT_EQ(FileSizeLblLeft(211, 50), 160);
  // The child is centred: (144 - 132) / 2 = 6.
  EXPECT_EQ(HistDaiPnlLeft(144, 132), 6);
  EXPECT_EQ(HistDaiPnlLeft(146, 131), 7);  // integer division
  // Direction -1 moves the label one pixel further left than direction 1: 194 against 193 for
  // width 207.
  EXPECT_EQ(NarabikaeLblLeft(207, 1), 194);
  EXPECT_EQ(NarabikaeLblLeft(207, -1), 193);
  // Any direction other than -1 gives the first caption, as the 0 case shows.
  EXPECT_STREQ(NarabikaeCaption(1), "Ｌ");
  EXPECT_STREQ(NarabikaeCaption(-1), "Ｒ");
  EXPECT_STREQ(NarabikaeCaption(0), "Ｌ");  // a damaged setting reads as left to right
}

}  // namespace
}  // namespace lumika
