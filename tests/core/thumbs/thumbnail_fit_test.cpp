#include "core/thumbs/thumbnail_fit.h"

#include <gtest/gtest.h>

#include <random>

#include "support/reference/thumbnail_fit_reference.h"

namespace lumika {
namespace {

Bitmap randomPhoto(int w, int h, std::mt19937& rng) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
  return b;
}

Bitmap plain(int w, int h, Rgb c) {
  Bitmap b(w, h);
  b.fill(c);
  return b;
}

TEST(ThumbnailFit, GeometryOfTheBlocksSamplesAndMargins) {
  struct Case {
    int t, u;
    int M, k, n, L, T;
  } cases[] = {
      {4000, 3000, 50, 7, 8, 0, 0},   // 4:3 fills
      {3000, 4000, 67, 9, 8, 17, 0},  // portrait: w = R(3000 / 66.67) = 45, L = 35 div 2
      {1000, 750, 13, 2, 7, 0, 0},   {1600, 900, 20, 3, 7, 0, 7},  // 16:9: h = 45, T = 7
      {80, 60, 1, 1, 1, 0, 0},       {60, 40, 1, 1, 1, 0, 3},      // s = 0.75, h = R(53.3) = 53
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + "x" + std::to_string(c.u));
    const ThumbnailFit f = thumbnailFit(c.t, c.u);
    EXPECT_EQ(f.M, c.M);
    EXPECT_EQ(f.k, c.k);
    EXPECT_EQ(f.n, c.n);
    EXPECT_EQ(f.L, c.L);
    EXPECT_EQ(f.T, c.T);
  }
}

TEST(ThumbnailFit, PortraitGetsBarsLeftAndRightAndFourThreeFills) {
  const Rgb grey{100, 150, 200};
  Bitmap out;
  // A 4:3 landscape photo turned right is portrait: bars left and right.
  fitThumbnail(plain(400, 300, grey), 1, {}, out);
  ASSERT_EQ(out.width(), 80);
  ASSERT_EQ(out.height(), 60);
  const int L = thumbnailFit(300, 400).L;
  EXPECT_EQ(L, 17);
  for (int y = 0; y < 60; ++y) {
    EXPECT_EQ(out.pixel(L - 1, y), Rgb{}) << y;
    EXPECT_EQ(out.pixel(L, y), grey) << y;
    // The column just past the content still repeats the photo's last one (edge rule).
    EXPECT_EQ(out.pixel(79 - L, y), grey) << y;
    EXPECT_EQ(out.pixel(79 - L + 1, y), Rgb{}) << y;
  }
  // Unturned, every pixel is photo.
  fitThumbnail(plain(400, 300, grey), 0, {}, out);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(out.pixel(x, y), grey) << x << "," << y;
}

TEST(ThumbnailFit, SamplesJustBeyondTheEdgeRepeatItAndFartherOnesCountAsBlack) {
  EXPECT_EQ(edgeSample(9, 9, 2), 9);
  EXPECT_EQ(edgeSample(11, 9, 2), 9);
  EXPECT_EQ(edgeSample(12, 9, 2), -1);
  // A 60x40 photo in 80x60: s = 0.75, the last content row v = 56 starts at y0 = 42, three
  // rows beyond the last row 39 with n = 1: black. Row 52 starts at 39: the photo.
  const Rgb c{200, 100, 50};
  Bitmap out;
  fitThumbnail(plain(60, 40, c), 0, {}, out);
  const int T = thumbnailFit(60, 40).T;
  EXPECT_EQ(T, 3);
  EXPECT_EQ(out.pixel(10, 52 + T), c);      // y0 = R(39) = 39
  EXPECT_EQ(out.pixel(10, 53 + T), c);      // y0 = R(39.75) = 40: one beyond, repeats row 39
  EXPECT_EQ(out.pixel(10, 54 + T), Rgb{});  // y0 = R(40.5) = 41: two beyond, black
}

TEST(ThumbnailFit, RotationTableTurnsTheCorners) {
  Bitmap p(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) p.setPixel(x, y, {uint8_t(x), uint8_t(y), 0});
  // Right 90: the rotated top-left is the photo's bottom-left.
  EXPECT_EQ(rotatedPixel(p, 1, 0, 0), (Rgb{0, 1, 0}));
  // Left 90: the rotated top-left is the photo's top-right.
  EXPECT_EQ(rotatedPixel(p, 255, 0, 0), (Rgb{2, 0, 0}));
  EXPECT_EQ(rotatedPixel(p, 2, 0, 0), (Rgb{2, 1, 0}));
  EXPECT_EQ(rotatedWidth(p, 1), 2);
  EXPECT_EQ(rotatedHeight(p, 255), 3);
}

TEST(ThumbnailTone, ContrastBrightnessAndTheSpillOfSaturatedChannels) {
  struct Case {
    Rgb in;
    int brightness, contrast;
    Rgb out;
  } cases[] = {
      {{0, 0, 0}, 50, 128, {0, 0, 0}},             // pure black is left alone
      {{100, 100, 100}, 0, 128, {114, 114, 114}},  // 100 / 2 = 50, + R(64) = 64
      {{100, 50, 10}, 20, 256, {120, 70, 30}},
      // Red overflows: green and blue get 255 - 250 = 5 instead of 20.
      {{250, 100, 10}, 20, 256, {255, 105, 15}},
      // Green overflows: red and blue drop by green's excess of 15.
      {{100, 250, 10}, 20, 256, {105, 255, 15}},
      // Blue still overflows after green's excess was added: 257 pulls red and green by 2.
      {{10, 250, 252}, 20, 256, {13, 253, 255}},
      {{10, 20, 30}, -50, 256, {0, 0, 0}},         // negative channels clamp at 0
      {{200, 200, 200}, 0, 512, {255, 255, 255}},  // 400 - 128 = 272 -> spills, clamps
  };
  for (const Case& c : cases) {
    const Rgb got = thumbnailTone(c.in, {c.brightness, c.contrast});
    EXPECT_EQ(got, c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << " b"
                          << c.brightness << " c" << c.contrast << " -> " << int(got.r) << ","
                          << int(got.g) << "," << int(got.b);
  }
}

TEST(ZoomWindow, SizesOriginClampsAndPlacement) {
  // 800x600 at magnification 2: V = 5, p = 20, the zoomed photo 160x120, centred window.
  ZoomWindow z = zoomWindow(800, 600, 2, -1, -1);
  EXPECT_DOUBLE_EQ(z.V, 5);
  EXPECT_EQ(z.p, 20);
  EXPECT_EQ(z.width, 160);
  EXPECT_EQ(z.height, 120);
  EXPECT_EQ(z.originX, 40);
  EXPECT_EQ(z.originY, 30);
  // A centre near the right edge is clamped so the window stays inside.
  z = zoomWindow(800, 600, 2, 790, 5);
  EXPECT_EQ(z.originX, 80);
  EXPECT_EQ(z.originY, 0);
  // A photo smaller than the window once zoomed is placed in the middle.
  z = zoomWindow(40, 30, 0.5, -1, -1);
  EXPECT_EQ(z.width, 40);
  EXPECT_EQ(z.height, 30);
  EXPECT_EQ(z.originX, 0);
  EXPECT_EQ(z.placeX, 20);
  EXPECT_EQ(z.placeY, 15);
  // Beyond 50,000,000 zoomed pixels the photo is shown fitted to the thumbnail width.
  z = zoomWindow(8000, 6000, 200, -1, -1);
  EXPECT_DOUBLE_EQ(z.V, 100);
  EXPECT_EQ(z.width, 80);
  // A magnification that is no positive number counts as too large.
  z = zoomWindow(800, 600, 0, -1, -1);
  EXPECT_DOUBLE_EQ(z.V, 10);
}

TEST(ZoomThumbnail, SmallZoomedPhotoSitsInTheMiddleOnBlack) {
  const Rgb c{10, 200, 90};
  Bitmap out;
  zoomThumbnail(plain(40, 30, c), 0, 0.5, -1, -1, {}, out);
  EXPECT_EQ(out.pixel(19, 30), Rgb{});
  EXPECT_EQ(out.pixel(20, 15), c);
  EXPECT_EQ(out.pixel(59, 44), c);
  EXPECT_EQ(out.pixel(60, 44), Rgb{});
  EXPECT_EQ(out.pixel(40, 45), Rgb{});
}

// The fast forms agree with the pixel-by-pixel ones over random photos, every rotation,
// with and without tone, fitted and zoomed (reductions and enlargements).
TEST(ThumbnailFit, FastFormsEqualTheReference) {
  std::mt19937 rng(7);
  const int sizes[][2] = {{320, 240}, {133, 217}, {81, 61}, {60, 40},
                          {7, 300},   {1000, 3},  {1, 1},   {161, 120}};
  const uint8_t rotations[] = {0, 1, 2, 255};
  const ThumbnailTone tones[] = {{}, {30, 200}, {-20, 300}};
  for (const auto& size : sizes) {
    const Bitmap photo = randomPhoto(size[0], size[1], rng);
    for (uint8_t rotation : rotations) {
      for (const ThumbnailTone& tone : tones) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " rotation " +
                     std::to_string(rotation) + " tone " + std::to_string(tone.brightness));
        Bitmap fast, reference;
        fitThumbnail(photo, rotation, tone, fast);
        fitThumbnailReference(photo, rotation, tone, reference);
        ASSERT_TRUE(fast.samePixels(reference));
        const double magnifications[] = {0.7, 1.0, 2.5, 6.0, 13.0};
        for (double m : magnifications) {
          const int t = rotatedWidth(photo, rotation), u = rotatedHeight(photo, rotation);
          // Small enlargements only: the reference builds the whole zoomed photo.
          if (zoomWindow(t, u, m, -1, -1).width * double(zoomWindow(t, u, m, -1, -1).height) > 1e6)
            continue;
          for (int centre : {-1, 0, 17, 5000}) {
            SCOPED_TRACE("magnification " + std::to_string(m) + " centre " +
                         std::to_string(centre));
            zoomThumbnail(photo, rotation, m, centre, centre / 2, tone, fast);
            zoomThumbnailReference(photo, rotation, m, centre, centre / 2, tone, reference);
            ASSERT_TRUE(fast.samePixels(reference));
          }
        }
      }
    }
  }
}

TEST(ZoomThumbnail, EnlargementDoublesWithTheDiagonalNeighbour) {
  // Black, black, white, white at magnification 4: V = 4 / 320, the zoomed photo 320x80. The
  // photo is doubled (0 0 0 100 100 200 200 200), doubled again (columns 6..9: 50 100 100
  // 150) and stretched 20 times; the window (origin 120) shows those four columns.
  Bitmap photo(4, 1);
  for (int x = 0; x < 4; ++x) photo.setPixel(x, 0, x < 2 ? Rgb{} : Rgb{200, 200, 200});
  Bitmap out;
  zoomThumbnail(photo, 0, 4, -1, -1, {}, out);
  const uint8_t expected[] = {50, 100, 100, 150};
  for (int y : {0, 59})
    for (int x = 0; x < 80; ++x) ASSERT_EQ(out.pixel(x, y).g, expected[x / 20]) << x << "," << y;
}

}  // namespace
}  // namespace lumika
