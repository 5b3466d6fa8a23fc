/*
 * Tests the functions that turn a quality mode, an effect number and a sharpness level into the
 * Japanese captions, the caption colour and a one-letter mark with its position. modeCaptions
 * gathers them in one result; the single caption functions are checked value by value, including
 * values outside the named ones.
 */
#include "core/viewing/mode_captions.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(ModeCaptions, QualityCaptionsAndLetters) {
  const ModeCaptions high = modeCaptions(false, 0, 1, 12);
  EXPECT_EQ(high.quality, "【高画質】");
  EXPECT_EQ(high.colour, (Rgb{255, 255, 255}));
  EXPECT_EQ(high.effect, "クローム");
  EXPECT_EQ(high.sharpness, " 普通");
  const ModeCaptions fast = modeCaptions(true, 1, 0, 0);
  EXPECT_TRUE(fast.singleLetter);
  EXPECT_EQ(fast.quality, "【高速】");
  EXPECT_EQ(fast.colour, (Rgb{128, 128, 128}));
  EXPECT_EQ(fast.letter.text, "S");
  EXPECT_EQ(fast.letter.left, 130);
  EXPECT_EQ(qualityLetter(0).text, "Q");
  EXPECT_EQ(qualityLetter(0).left, 129);
  EXPECT_EQ(qualityCaption(5), "【高速】");  // any non-zero mode is fast
}

TEST(ModeCaptions, EffectAndSharpnessTexts) {
  const std::pair<int, const char*> effects[] = {
      {0, "ノーマル"}, {1, "クローム"}, {2, "セピア"}, {3, " 白黒"}, {9, "ノーマル"}};
  // Effect 9, beyond the named 0 to 3, falls back to the caption of effect 0.
  for (const auto& [effect, text] : effects) EXPECT_EQ(effectCaption(effect), text) << effect;
  const std::pair<int, const char*> levels[] = {{4, "かなり強"},  {6, "だいぶ強"}, {8, " 強め"},
                                                {10, "やや強め"}, {12, " 普通"},   {16, " 弱め"},
                                                {0, " なし"},     {7, " なし"}};
  // Level 7, between named levels, gets the same caption as 0.
  for (const auto& [level, text] : levels) EXPECT_EQ(sharpnessCaption(level), text) << level;
}

}  // namespace
}  // namespace lumika
