/*
 * Checks the save-options helpers by their results. It covers the file-name suffix chosen by
 * format and letter case, and the proposed name and dialog title built from it. It also covers the
 * quality caption and JPEG quality, the recommended and stored choices, and the rectangle a save
 * takes from the view.
 */
#include "core/viewing/save_options.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(SaveOptions, ProposedNamesAndTitles) {
  struct Case {
    int format;
    bool upper;
    const char* shown;
    const char* name;
    const char* extension;
  };
  // The suffix replaces only the text after the last dot, so my.photo.jpeg keeps its inner dot,
  // and a name with no dot has the suffix appended.
  for (const Case& c : {Case{1, false, "IMG_0001.JPG", "IMG_0001_s.jpg", "jpg"},
                        Case{1, true, "IMG_0001.JPG", "IMG_0001_S.JPG", "JPG"},
                        Case{2, false, "scan.tif", "scan_s.bmp", "bmp"},
                        Case{2, true, "my.photo.jpeg", "my.photo_S.BMP", "BMP"},
                        Case{1, false, "noext", "noext_s.jpg", "jpg"}}) {
    const std::string suffix = saveSuffix(c.format, c.upper);
    EXPECT_EQ(proposedSaveName(c.shown, suffix), c.name);
    // The suffix's last three characters are its extension: jpg for format 1 and bmp for format 2,
    // in the case asked for.
    EXPECT_EQ(suffix.substr(suffix.size() - 3), c.extension);
  }
  // The title quotes the extension taken from the suffix; the second argument picks the
  // whole-photo wording.
  EXPECT_EQ(saveDialogTitle("_S.JPG", false),
            "表示中のサイズ・状態で写真を保存（ファイル名の「.JPG」は省略できます）");
  EXPECT_EQ(saveDialogTitle("_s.bmp", true),
            "表示中の状態（表示倍率）で写真全体を保存（ファイル名の「.bmp」は省略できます）");
}

TEST(SaveOptions, QualityCaptionAndRecommendedChoices) {
  // Steps below 10 show as a full-width digit, while 10 shows as two ordinary digits.
  EXPECT_EQ(qualityStepCaption(1), "画質１→");
  EXPECT_EQ(qualityStepCaption(9), "画質９→");
  EXPECT_EQ(qualityStepCaption(10), "画質10→");
  EXPECT_EQ(jpegQuality(10), 100);
  SaveOptions o{2, 3, false, true, false, true};
  recommendSaveOptions(o);
  EXPECT_EQ(o, (SaveOptions{1, 8, true, false, false, true}));

  AppSettings s;
  storeSaveOptions({2, 10, false, true, false, true}, s);
  // Storing the options and then reading them back from the same settings gives them unchanged.
  EXPECT_EQ(saveOptionsOf(s), (SaveOptions{2, 10, false, true, false, true}));
}

TEST(SaveOptions, RegionByHowThePhotoIsShown) {
  struct Case {
    const char* what;
    SaveViewState view;
    bool whole;
    SaveRegion expected;
  };
  FitInfo bars;
  bars.leftMargin = 100;
  bars.topMargin = 3;
  // With bars of 100 and 3, the fitted region is 800 - 2 * 100 = 600 wide and 600 - 2 * 3 = 594
  // high, offset by the bars. A zoomed width of 501 in an 800 view is expected as 500 wide at (800
  // - 500) / 2 = 150.
  const Case cases[] = {
      {"fitted, no bars", {800, 600}, false, {false, 0, 0, 800, 600}},
      {"fitted with bars", {800, 600, 0, false, 0, 0, bars}, false, {false, 100, 3, 600, 594}},
      {"panorama: the whole view", {800, 600, 2, false, 0, 0, bars}, false, {false, 0, 0, 800, 600}},
      {"zoomed, narrower than the view", {800, 600, 0, true, 501, 1200}, false,
       {false, 150, 0, 500, 600}},
      {"zoomed, larger than the view", {800, 600, 0, true, 1600, 1200}, false,
       {false, 0, 0, 800, 600}},
      {"whole magnified photo", {800, 600, 0, true, 1600, 1200}, true, {true, 0, 0, 1600, 1200}},
      {"whole, but not zoomed", {800, 600, 0, false, 0, 0, bars}, true, {false, 100, 3, 600, 594}},
      {"whole, but in panorama", {800, 600, 1, true, 1600, 1200}, true, {false, 0, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Asking for the whole photo gives wholeZoom and the magnified size only when zoomed outside
    // panorama; otherwise the region is the same as without it.
    const SaveRegion r = saveRegionOf(c.view, c.whole);
    EXPECT_EQ(r.wholeZoom, c.expected.wholeZoom);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

}  // namespace
}  // namespace lumika
