/*
 * Checks the conversions between stored slideshow values and dialog controls: the custom interval
 * text, time buttons, sharpness list, transition buttons and the start-from-first proposal.
 */
#include "core/slideshow/slide_dialog_values.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

// Only plain ASCII digits worth 1 to 99999 pass. A sign, point, exponent, full-width digit or
// empty text gives nullopt.
TEST(SlideDialogValues, CustomIntervalIsAWholeNumberOfSeconds1To99999) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1", 1},          {"99999", 99999},      {"30", 30},          {"2.5", std::nullopt},
      {"0", std::nullopt}, {"100000", std::nullopt}, {"", std::nullopt}, {"-3", std::nullopt},
      {"5.", std::nullopt}, {"1e3", std::nullopt}, {"１", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseCustomInterval(text), expected) << text;
}

// Each mapping round-trips over its known values, and an unknown stored value falls back to one
// fixed control.
TEST(SlideDialogValues, StoredValuesPickTheirControlsAndBack) {
  EXPECT_EQ(timeButtonOfInterval(0), 5);
  EXPECT_EQ(timeButtonOfInterval(60), 4);
  EXPECT_EQ(timeButtonOfInterval(7), 2) << "any other interval shows 10 s";
  for (int b = 0; b < kTimeButtonCount; ++b)
    EXPECT_EQ(timeButtonOfInterval(intervalOfTimeButton(b)), b);

  const int strengths[] = {4, 6, 8, 10, 12, 16, 0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(strengthOfSharpIndex(i), strengths[i]);
    EXPECT_EQ(sharpIndexOfStrength(strengths[i]), i);
  }
  EXPECT_EQ(sharpIndexOfStrength(5), 6) << "an unknown strength shows なし";

  EXPECT_EQ(transitionButtonOf(3), 3);
  EXPECT_EQ(transitionButtonOf(7), 0);
  EXPECT_TRUE(proposeStartFromFirst(5, 5));
  EXPECT_FALSE(proposeStartFromFirst(4, 5));
}

}  // namespace
}  // namespace lumika
