/*
 * Runs table-driven checks of computeFit, which places a photo of a given size and rotation in a
 * view, in normal or wide mode. Each row gives the expected displayed size, scale, step, margins,
 * crops in photo pixels, the same placement as FitInfo with crops in view pixels, and the
 * magnification. The rows show the scale as the larger size ratio in normal mode and the smaller
 * in wide mode, never below 1. The step is the ceiling of the scale, and each margin is half the
 * leftover view space, rounded down.
 */
#include "core/viewing/fit.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

// One table row; the field order matches the braced rows below, so adding a field means updating
// every row.
struct FitCase {
  const char* name;
  int srcW, srcH;
  // 1 and 255 both swap width and height in the rows below, and 0 leaves them as they are.
  uint8_t rotation;
  int VW, VH;
  bool wide;
  // W and H are the photo size after rotation, not its size on screen.
  int W, H, step;
  double scale;
  // In wide mode these are half the photo's overflow, e.g. (4000 − 600 × 3.75) / 2 = 875 for the
  // tall photo; no row has both a margin and a crop on the same axis.
  int left, top, cropX, cropY;  // crops in photo pixels
  // Compared as scale, left margin, top margin, cropX, cropY, with the crops in view pixels: in
  // WideModeCutsSides the 6000 width shows as 900, 100 over the view, 50 on each side, which is
  // 333 photo pixels.
  FitInfo info;
  // The rows match 100 divided by the scale, rounded to the nearest whole number: 100 / 3.75 =
  // 26.67 gives 27, and 100 / 7.5 = 13.3 gives 13.
  int magnification;
};

class FitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTable, PlacesThePhoto) {
  const FitCase& c = GetParam();
  const FitResult f = computeFit(c.srcW, c.srcH, c.rotation, c.VW, c.VH, c.wide);
  EXPECT_EQ(f.displayedWidth, c.W);
  EXPECT_EQ(f.displayedHeight, c.H);
  EXPECT_EQ(f.step, c.step);
  // Scales are compared within 1e-9 because the rows give them as fractions such as 4000.0 / 600.
  EXPECT_NEAR(f.scale, c.scale, 1e-9);
  EXPECT_EQ(f.leftMargin, c.left);
  EXPECT_EQ(f.topMargin, c.top);
  EXPECT_EQ(f.cropX, c.cropX);
  EXPECT_EQ(f.cropY, c.cropY);
  EXPECT_NEAR(f.info.scale, c.info.scale, 1e-9);
  EXPECT_EQ(f.info.leftMargin, c.info.leftMargin);
  EXPECT_EQ(f.info.topMargin, c.info.topMargin);
  EXPECT_EQ(f.info.cropX, c.info.cropX);
  EXPECT_EQ(f.info.cropY, c.info.cropY);
  EXPECT_EQ(f.magnification, c.magnification);
}

// Each test is named after its row's name field, so names must be unique and valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rows, FitTable,
    ::testing::Values(
        // Never enlarged: shown at 100 % in the centre.
        FitCase{"Small",
                400,
                300,
                0,
                800,
                600,
                false,
                400,
                300,
                1,
                1.0,
                200,
                150,
                0,
                0,
                {1.0, 200, 150, 0, 0},
                100},
        // Same shape as the view: no bars at all.
        FitCase{"SameShape",
                4000,
                3000,
                0,
                800,
                600,
                false,
                4000,
                3000,
                5,
                5.0,
                0,
                0,
                0,
                0,
                {5.0, 0, 0, 0, 0},
                20},
        // Taller: scale 6.67, step 7, (800 - 450) div 2 on the left.
        FitCase{"Tall",
                3000,
                4000,
                0,
                800,
                600,
                false,
                3000,
                4000,
                7,
                4000.0 / 600,
                175,
                0,
                0,
                0,
                {4000.0 / 600, 175, 0, 0, 0},
                15},
        // Wider: the height leaves (600 - 533) div 2 at the top.
        FitCase{"Wide32",
                6000,
                4000,
                0,
                800,
                600,
                false,
                6000,
                4000,
                8,
                7.5,
                0,
                33,
                0,
                0,
                {7.5, 0, 33, 0, 0},
                13},
        // Rotation 1 turns 600 x 800 into a displayed 800 x 600.
        FitCase{"RotatedRight",
                600,
                800,
                1,
                800,
                600,
                false,
                800,
                600,
                1,
                1.0,
                0,
                0,
                0,
                0,
                {1.0, 0, 0, 0, 0},
                100},
        FitCase{"RotatedLeft",
                4000,
                3000,
                255,
                800,
                600,
                false,
                3000,
                4000,
                7,
                4000.0 / 600,
                175,
                0,
                0,
                0,
                {4000.0 / 600, 175, 0, 0, 0},
                15},
        // Wide mode, 3:2 in 4:3: the height fills the view and the sides are cut alike.
        FitCase{"WideModeCutsSides",
                6000,
                4000,
                0,
                800,
                600,
                true,
                6000,
                4000,
                7,
                4000.0 / 600,
                0,
                0,
                333,
                0,
                {4000.0 / 600, 0, 0, 50, 0},
                15},
        FitCase{"WideModeBetween1And2",
                1500,
                1000,
                0,
                800,
                600,
                true,
                1500,
                1000,
                2,
                1000.0 / 600,
                0,
                0,
                83,
                0,
                {1000.0 / 600, 0, 0, 50, 0},
                60},
        // Wide mode, a tall photo: the width fills the view and the top and bottom are cut.
        FitCase{"WideModeCutsTopAndBottom",
                3000,
                4000,
                0,
                800,
                600,
                true,
                3000,
                4000,
                4,
                3.75,
                0,
                0,
                0,
                875,
                {3.75, 0, 0, 0, 233},
                27},
        // An overflow of a single pixel halves to 0: nothing is cut.
        FitCase{"WideModeOnePixelOver",
                12,
                8,
                0,
                4,
                3,
                true,
                12,
                8,
                3,
                8.0 / 3,
                0,
                0,
                0,
                0,
                {8.0 / 3, 0, 0, 0, 0},
                38},
        // Wide mode never enlarges either.
        FitCase{"WideModeSmall",
                300,
                100,
                0,
                800,
                600,
                true,
                300,
                100,
                1,
                1.0,
                250,
                250,
                0,
                0,
                {1.0, 250, 250, 0, 0},
                100},
        // Nearly the view's shape: a bar of a pixel or less is not drawn.
        FitCase{"OnePixelNarrower",
                799,
                600,
                0,
                800,
                600,
                false,
                799,
                600,
                1,
                1.0,
                0,
                0,
                0,
                0,
                {1.0, 0, 0, 0, 0},
                100},
        FitCase{"TwoPixelsNarrower",
                798,
                600,
                0,
                800,
                600,
                false,
                798,
                600,
                1,
                1.0,
                1,
                0,
                0,
                0,
                {1.0, 1, 0, 0, 0},
                100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumika
