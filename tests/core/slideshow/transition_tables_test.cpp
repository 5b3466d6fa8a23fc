/*
 * Checks the slideshow lookup tables: per-speed refresh counts, wipe strip widths and fade step
 * counts, with one fallback row for any index outside 0 to 4. It also checks how direction and
 * mode codes map to wipe directions and fade modes, with a default for unknown codes. The last two
 * tests trace the spans a wipe reveals step by step.
 */
#include "core/slideshow/transition_tables.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(TransitionTables, ListIndexesGiveTheirRowsAndOthersTheStandardRow) {
  struct Case {
    int index, refreshes, stripWidth, fadeSteps;
  };
  // Indexes -1, 5 and 1000 share the fallback row 100, 2, 32, which matches row 2 except for its
  // strip width of 2 instead of 3.
  const Case cases[] = {
      {0, 10, 12, 8},    {1, 50, 6, 16},   {2, 100, 3, 32}, {3, 500, 2, 64},
      {4, 1000, 1, 128}, {-1, 100, 2, 32}, {5, 100, 2, 32}, {1000, 100, 2, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(StarSandRefreshCount(c.index), c.refreshes);
    EXPECT_EQ(WipeStripWidth(c.index), c.stripWidth);
    EXPECT_EQ(FadeStepCount(c.index), c.fadeSteps);
  }
  // The fade's brightness step: 256 / S.
  EXPECT_EQ(256 / FadeStepCount(4), 2);
  EXPECT_EQ(256 / FadeStepCount(0), 32);
}

TEST(TransitionTables, UnknownDirectionsWipeFromTheLeftAndUnknownModesFadeOutThenIn) {
  EXPECT_EQ(WipeDirectionOf(1), WipeDirection::FromRight);
  EXPECT_EQ(WipeDirectionOf(2), WipeDirection::FromTop);
  EXPECT_EQ(WipeDirectionOf(3), WipeDirection::FromBottom);
  // 0 counts as unknown here, alongside negative and out-of-range codes.
  for (int odd : {0, -1, 4, 99}) EXPECT_EQ(WipeDirectionOf(odd), WipeDirection::FromLeft) << odd;
  EXPECT_EQ(FadeModeOf(0), FadeMode::OutAndIn);
  EXPECT_EQ(FadeModeOf(2), FadeMode::InOnly);
  EXPECT_EQ(FadeModeOf(3), FadeMode::OutOnly);
  // 1 gives the same mode as unknown codes.
  for (int odd : {1, -1, 4, 99}) EXPECT_EQ(FadeModeOf(odd), FadeMode::OutThenIn) << odd;
}

TEST(TransitionTables, WipeFromTheRightOver640PixelsIn12PixelStrips) {
  // 640 / 12 is 53 full strips covering 636 pixels; step 53 covers the last 4 pixels, and step 54
  // repeats a single edge column, giving 55 steps.
  ASSERT_EQ(WipeStepCount(640, 12), 55);
  // FromRight counts strips down from the right edge: step 0 is [628, 640), step 1 is [616, 628),
  // and the last steps end at column 0.
  EXPECT_EQ(WipeStrip(WipeDirection::FromRight, 640, 12, 0), (Span{628, 640}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromRight, 640, 12, 1), (Span{616, 628}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromRight, 640, 12, 53), (Span{0, 4}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromRight, 640, 12, 54), (Span{0, 1}));
}

TEST(TransitionTables, WipeFromTheLeftEndsOnTheLastColumnAgain) {
  ASSERT_EQ(WipeStepCount(640, 12), 55);
  EXPECT_EQ(WipeStrip(WipeDirection::FromLeft, 640, 12, 0), (Span{0, 12}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromLeft, 640, 12, 53), (Span{636, 640}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromLeft, 640, 12, 54), (Span{639, 640}));
  // A strip as wide as the picture: one step over it all, one repeating the edge.
  ASSERT_EQ(WipeStepCount(5, 12), 2);
  EXPECT_EQ(WipeStrip(WipeDirection::FromTop, 5, 12, 0), (Span{0, 5}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromBottom, 5, 12, 0), (Span{0, 5}));
  EXPECT_EQ(WipeStrip(WipeDirection::FromBottom, 5, 12, 1), (Span{0, 1}));
}

}  // namespace
}  // namespace lumika
