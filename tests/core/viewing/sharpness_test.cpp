#include "core/viewing/sharpness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/reference/sharpness_reference.h"

namespace lumika {
namespace {

// P with a brighter neighbour on its right only: D = 60.
struct LevelCase {
  int level;
  Rgb p;
  Rgb out;
};

class SharpnessLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SharpnessLevels, DarkensByTheLevelsAmount) {
  const LevelCase& c = GetParam();
  const Rgb right{static_cast<uint8_t>(c.p.r + 60), static_cast<uint8_t>(c.p.g + 20), c.p.b};
  for (auto* apply : {&ApplySharpness, &ApplySharpnessReference}) {
    Bitmap bmp(2, 1);
    bmp.setPixel(0, 0, c.p);
    bmp.setPixel(1, 0, right);
    apply(bmp, 0, 0, 2, 1, c.level);
    EXPECT_EQ(bmp.pixel(0, 0), c.out) << "level " << c.level;
    EXPECT_EQ(bmp.pixel(1, 0), right);  // its only neighbour is darker
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SharpnessLevels,
    ::testing::Values(LevelCase{12, {100, 100, 100}, {76, 76, 76}},  // b = 20 + 4
                      LevelCase{4, {100, 100, 100}, {0, 0, 0}},      // b = 124, floored
                      LevelCase{6, {100, 100, 100}, {6, 6, 6}},      // b = 90 + 4
                      LevelCase{8, {100, 100, 100}, {36, 36, 36}},   // b = 64
                      LevelCase{10, {100, 100, 100}, {56, 56, 56}},  // b = 40 + 4
                      LevelCase{16, {100, 100, 100}, {86, 86, 86}},  // b = 10 + 4
                      LevelCase{7, {100, 100, 100}, {76, 76, 76}},   // other levels as 12
                      LevelCase{0, {100, 100, 100}, {100, 100, 100}},
                      LevelCase{-2, {100, 100, 100}, {100, 100, 100}},
                      // Going below 0 lowers all three by the smallest channel instead.
                      LevelCase{8, {30, 100, 190}, {0, 70, 160}},
                      LevelCase{12, {30, 100, 190}, {6, 76, 166}}));

TEST(Sharpness, LargestDifferenceOverAllBrighterNeighbours) {
  // 3 x 3 around (1,1) = (100,100,100): above brighter in blue by 30, right not brighter,
  // below brighter in green by 45, left darker.
  Bitmap bmp(3, 3);
  bmp.fill({0, 0, 0});
  bmp.setPixel(1, 1, {100, 100, 100});
  bmp.setPixel(1, 0, {10, 10, 130});
  bmp.setPixel(2, 1, {100, 100, 100});
  bmp.setPixel(1, 2, {90, 145, 90});
  bmp.setPixel(0, 1, {99, 99, 99});
  ApplySharpness(bmp, 0, 0, 3, 3, 12);
  EXPECT_EQ(bmp.pixel(1, 1), (Rgb{81, 81, 81}));  // D = 45, b = 15 + 4
  // The corners are black with brighter neighbours: still black.
  EXPECT_EQ(bmp.pixel(0, 0), (Rgb{0, 0, 0}));
}

// The behaviour in its simplest words: each pixel of the rectangle with a brighter neighbour
// in the original picture takes its darkened value; every other pixel keeps its bytes.
Bitmap darkenedPixelsOnly(const Bitmap& in, int ox, int oy, int w, int h, int level) {
  Bitmap out = in;
  if (level < 1) return out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = in.pixel(ox + x, oy + y);
      int d = 0;
      const int nx[] = {x, x + 1, x, x - 1}, ny[] = {y - 1, y, y + 1, y};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || nx[k] >= w || ny[k] < 0 || ny[k] >= h) continue;
        const Rgb n = in.pixel(ox + nx[k], oy + ny[k]);
        d = std::max({d, n.r - p.r, n.g - p.g, n.b - p.b});
      }
      if (d == 0) continue;
      const int by = std::min({SharpnessAmount(level, d), int(p.r), int(p.g), int(p.b)});
      out.setPixel(ox + x, oy + y, {uint8_t(p.r - by), uint8_t(p.g - by), uint8_t(p.b - by)});
    }
  return out;
}

Bitmap randomPicture(std::mt19937& rng, int w, int h, int spread) {
  Bitmap bmp(w, h);
  std::uniform_int_distribution<int> base(0, 255), near(-spread, spread);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Small spreads give many ties and near-equal neighbours, the cases that count.
      const int g = base(rng);
      const auto c = [&] { return static_cast<uint8_t>(std::clamp(g + near(rng), 0, 255)); };
      bmp.setPixel(x, y, {c(), c(), c()});
    }
  return bmp;
}

TEST(Sharpness, FastBandsReferenceAndDarkenedPixelsAgree) {
  std::mt19937 rng(20240531);
  const int levels[] = {0, 1, 4, 6, 7, 8, 10, 12, 16};
  const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {7, 3}, {13, 11}, {31, 17}};
  for (int spread : {0, 3, 255})
    for (const auto& size : sizes)
      for (int level : levels) {
        const int w = size[0], h = size[1];
        // The view sits inside a larger target at an odd origin; the frame must not move.
        const Bitmap picture = randomPicture(rng, w + 5, h + 4, spread);
        const int ox = 3, oy = 1;
        const Bitmap expected = darkenedPixelsOnly(picture, ox, oy, w, h, level);
        Bitmap reference = picture;
        ApplySharpnessReference(reference, ox, oy, w, h, level);
        ASSERT_TRUE(reference.samePixels(expected)) << w << "x" << h << " level " << level;
        for (int bands : {1, 2, 3, 5}) {
          Bitmap fast = picture;
          ApplySharpnessInBands(fast, ox, oy, w, h, level, bands);
          ASSERT_TRUE(fast.samePixels(expected))
              << w << "x" << h << " level " << level << " bands " << bands;
        }
        Bitmap chosen = picture;
        ApplySharpness(chosen, ox, oy, w, h, level);
        ASSERT_TRUE(chosen.samePixels(expected));
      }
}

TEST(Sharpness, BigViewOnAllCoresMatchesReference) {
  std::mt19937 rng(7);
  const Bitmap picture = randomPicture(rng, 640, 480, 20);
  Bitmap fast = picture, reference = picture;
  ApplySharpness(fast, 0, 0, 640, 480, 12);  // large enough for several bands
  ApplySharpnessReference(reference, 0, 0, 640, 480, 12);
  EXPECT_TRUE(fast.samePixels(reference));
  EXPECT_FALSE(fast.samePixels(picture));
}

TEST(Sharpness, RectangleReachingPastTheTargetIsClipped) {
  std::mt19937 rng(3);
  const Bitmap picture = randomPicture(rng, 20, 10, 40);
  Bitmap over = picture, clippedRef = picture;
  ApplySharpness(over, 12, -3, 50, 8, 10);
  ApplySharpnessReference(clippedRef, 12, 0, 8, 5, 10);
  EXPECT_TRUE(over.samePixels(clippedRef));
  Bitmap outside = picture;
  ApplySharpness(outside, 25, 0, 10, 10, 10);  // wholly outside
  ApplySharpnessReference(outside, -30, 2, 10, 10, 10);
  EXPECT_TRUE(outside.samePixels(picture));
}

}  // namespace
}  // namespace lumika
