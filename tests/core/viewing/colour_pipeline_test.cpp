#include "core/viewing/colour_pipeline.h"

#include <gtest/gtest.h>

#include <climits>

namespace lumika {
namespace {

struct PipelineCase {
  const char* name;
  int effect, brightness, contrast;
  Rgb in;
  Rgb out;
};

class ColourPipelineTable : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(ColourPipelineTable, SinglePixel) {
  const PipelineCase& c = GetParam();
  const ColourParams p = ColourParams::forRender(c.effect, c.brightness, c.contrast);
  EXPECT_EQ(ColourPipeline(c.in.r, c.in.g, c.in.b, 1, p), c.out) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColourPipelineTable,
    ::testing::Values(
        // u = 256 / 280, v = nearest(-12) = -11, then 12 darker: 140 - 11 - 12.
        PipelineCase{"ChromeGrey", kEffectChrome, 0, 256, {128, 128, 128}, {117, 117, 117}},
        PipelineCase{"Sepia", kEffectSepia, 0, 256, {200, 100, 50}, {116, 87, 58}},
        PipelineCase{"BlackWhite", kEffectBlackWhite, 0, 256, {200, 100, 50}, {116, 116, 116}},
        PipelineCase{"NormalUntouched", kEffectNormal, 0, 256, {200, 100, 50}, {200, 100, 50}},
        // Red's excess of 35 is taken from green and blue.
        PipelineCase{"RedExcess", kEffectNormal, 40, 256, {250, 100, 100}, {255, 105, 105}},
        // Red gives first: (290, 280, 140) loses red's 35 to (255, 245, 105), and green is no
        // longer over 255 (green first would have given (255, 255, 115)).
        PipelineCase{"RedBeforeGreen", kEffectNormal, 40, 256, {250, 240, 100}, {255, 245, 105}},
        PipelineCase{"GreenExcess", kEffectNormal, 60, 256, {100, 250, 40}, {105, 255, 45}},
        PipelineCase{"DarkenToZero", kEffectNormal, -80, 256, {50, 120, 90}, {0, 40, 10}},
        // Contrast 512: u = 0.5, v = nearest(-128) = -127: (73, -107, 273); blue's excess
        // of 18 darkens red to 55, green is floored at 0.
        PipelineCase{"ContrastUp", kEffectNormal, 0, 512, {100, 10, 200}, {55, 0, 255}},
        // Contrast 128: u = 2, v = 64; 1 -> nearest(0.5) + 64 = 65.
        PipelineCase{"ContrastDown", kEffectNormal, 0, 128, {1, 100, 255}, {65, 114, 192}},
        // The contrast divides by the double u = 256 / 93 as written, not by the exact
        // fraction: 128 / u comes out just under 46.5 and rounds to 46; v = nearest(81.5).
        PipelineCase{"DoubleDivision", kEffectNormal, 0, 93, {128, 128, 128}, {128, 128, 128}},
        // Chrome's contrast is capped at 1024: u = 0.25, v = nearest(-384) = -383.
        PipelineCase{"ChromeCap", kEffectChrome, 0, 1010, {100, 100, 100}, {5, 5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourPipeline, RenderParameters) {
  const ColourParams chrome = ColourParams::forRender(kEffectChrome, 5, 256);
  EXPECT_EQ(chrome.brightnessUsed, -7);
  EXPECT_EQ(chrome.contrastUsed, 280);
  EXPECT_DOUBLE_EQ(chrome.u, 256.0 / 280);
  EXPECT_EQ(chrome.v, -11);  // nearest(-12) truncates -11.5 toward zero
  EXPECT_EQ(chrome.brightness, 5);
  EXPECT_TRUE(chrome.toneNeeded);

  const ColourParams neutralChrome = ColourParams::forRender(kEffectChrome, 0, 256);
  EXPECT_FALSE(neutralChrome.toneNeeded);  // the photo's own edits are neutral
  EXPECT_EQ(ColourParams::forRender(kEffectChrome, 0, 1020).contrastUsed, 1024);

  const ColourParams sepia = ColourParams::forRender(kEffectSepia, 0, 300);
  EXPECT_EQ(sepia.brightnessUsed, 0);
  EXPECT_EQ(sepia.contrastUsed, 300);
  EXPECT_EQ(sepia.v, -21);  // nearest(-22)
  EXPECT_TRUE(sepia.toneNeeded);
}

TEST(ColourPipeline, BlackStaysBlackUnderAnySetting) {
  for (int effect = 0; effect <= 3; ++effect)
    for (int brightness : {-300, -1, 0, 1, 100, 500})
      for (int contrast : {0, 1, 100, 256, 300, 1024, 5000}) {
        const ColourParams p = ColourParams::forRender(effect, brightness, contrast);
        EXPECT_EQ(ColourPipeline(0, 0, 0, 1, p), Rgb{}) << effect << " " << brightness;
        EXPECT_EQ(ColourPipeline(0, 0, 0, 9, p), Rgb{});
        EXPECT_EQ(ToneSteps(Rgb{}, p), Rgb{});
      }
}

TEST(ColourPipeline, SumsAreAveragedWithTruncation) {
  const ColourParams p = ColourParams::forRender(kEffectNormal, 0, 256);
  // 4 samples: 1000 / 4 = 250, 401 / 4 = 100, 3 / 4 = 0 (not black: the sums are not all 0).
  EXPECT_EQ(ColourPipeline(1000, 401, 3, 4, p), (Rgb{250, 100, 0}));
  const ColourParams bright = ColourParams::forRender(kEffectNormal, 40, 256);
  EXPECT_EQ(ColourPipeline(1000, 400, 400, 4, bright), (Rgb{255, 105, 105}));
  // Averages that round down to 0 still get the brightness.
  EXPECT_EQ(ColourPipeline(1, 0, 0, 4, bright), (Rgb{40, 40, 40}));
}

TEST(ColourPipeline, ExtremeEditsFromAFileDoNotOverflow) {
  // Past 255 the brightness no longer matters: red's excess takes the others down by as
  // much as it lifted them, so (200, 90, 10) keeps its differences from 255.
  for (int brightness : {300, 100000, INT_MAX}) {
    const ColourParams p = ColourParams::forRender(kEffectNormal, brightness, 256);
    EXPECT_EQ(ColourPipeline(200, 90, 10, 1, p), (Rgb{255, 145, 65})) << brightness;
    EXPECT_EQ(ToneSteps(Rgb{200, 90, 10}, p), (Rgb{255, 145, 65})) << brightness;
  }
  for (int brightness : {-300, INT_MIN})
    for (int effect = 0; effect <= 3; ++effect)
      EXPECT_EQ(ColourPipeline(200, 90, 10, 1, ColourParams::forRender(effect, brightness, 256)),
                Rgb{});
  // Huge contrasts push every non-zero channel far out; red wins its excess first.
  EXPECT_EQ(ColourPipeline(200, 90, 10, 1, ColourParams::forRender(kEffectNormal, 0, INT_MAX)),
            (Rgb{255, 0, 0}));
  EXPECT_EQ(ColourPipeline(200, 90, 10, 1, ColourParams::forRender(kEffectChrome, 0, INT_MAX)),
            ColourPipeline(200, 90, 10, 1, ColourParams::forRender(kEffectChrome, 0, 1000)));
  // A negative contrast inverts: red goes far below 0, green's excess then caps blue.
  EXPECT_EQ(ColourPipeline(200, 90, 10, 1, ColourParams::forRender(kEffectNormal, 0, INT_MIN)),
            (Rgb{0, 255, 255}));
  // Contrast 0 flattens every channel to v = 128.
  EXPECT_EQ(ColourPipeline(10, 200, 30, 1, ColourParams::forRender(kEffectNormal, 0, 0)),
            (Rgb{128, 128, 128}));
}

TEST(ToneSteps, UseThePhotosOwnBrightnessAndNoEffect) {
  // Chrome raises the contrast, but the fast path adds the unlowered brightness and
  // applies no sepia or black and white.
  const ColourParams chrome = ColourParams::forRender(kEffectChrome, 0, 256);
  EXPECT_EQ(ToneSteps(Rgb{128, 128, 128}, chrome), (Rgb{129, 129, 129}));
  const ColourParams sepia = ColourParams::forRender(kEffectSepia, 40, 256);
  EXPECT_EQ(ToneSteps(Rgb{250, 100, 100}, sepia), (Rgb{255, 105, 105}));
  const ColourParams down = ColourParams::forRender(kEffectNormal, -20, 128);
  EXPECT_EQ(ToneSteps(Rgb{1, 100, 10}, down), (Rgb{45, 94, 49}));
}

}  // namespace
}  // namespace lumika
