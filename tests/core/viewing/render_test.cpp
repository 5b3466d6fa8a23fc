#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/viewing/colour_pipeline.h"
#include "core/viewing/render_photo.h"
#include "support/random_bitmap.h"
#include "support/reference/render_reference.h"

namespace lumika {
namespace {

// A small picture from rows of pixels.
Bitmap fromRows(std::initializer_list<std::initializer_list<Rgb>> rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows.begin()->size());
  Bitmap b(w, h);
  int y = 0;
  for (const auto& r : rows) {
    int x = 0;
    for (const Rgb& c : r) b.setPixel(x++, y, c);
    ++y;
  }
  return b;
}

struct Rendered {
  RenderOutput out;
  Bitmap target;
};

Rendered render(const Bitmap& photo, const DisplayedPhoto& edits, int VW, int VH, bool wide = false,
                int quality = 0, int globalEffect = 0) {
  Rendered r;
  r.target.resize(VW, VH);
  r.target.fill(Rgb{1, 2, 3});
  Bitmap viewBuffer;
  RenderInput in{photo, edits, VW, VH, 0, 0, wide, quality, globalEffect};
  r.out = RenderPhoto(in, r.target, viewBuffer);
  return r;
}

std::string where(int w, int h, int VW, int VH, int rot, bool wide, int quality, int effect,
                  int brightness, int contrast) {
  return std::to_string(w) + "x" + std::to_string(h) + " in " + std::to_string(VW) + "x" +
         std::to_string(VH) + " rot " + std::to_string(rot) + (wide ? " wide" : "") + " quality " +
         std::to_string(quality) + " effect " + std::to_string(effect) + " tone " +
         std::to_string(brightness) + "/" + std::to_string(contrast);
}

// The fast renderer against the pixel-by-pixel one: photos smaller than the view, between
// one and two times and several times larger, every rotation, both fits, both qualities,
// every effect with and without tone edits, odd view sizes, a render origin inside a larger
// target whose other pixels must stay as they were, and dirty working pictures.
TEST(RenderPhoto, MatchesThePixelByPixelRenderer) {
  std::mt19937 rng(20261214);
  const int photos[][2] = {{37, 23}, {23, 37}, {61, 61}, {120, 80}, {170, 110}, {300, 200}};
  const int views[][2] = {{40, 30}, {33, 27}, {97, 61}, {150, 101}};
  const uint8_t rotations[] = {0, 1, 2, 255};
  const int tones[][2] = {{0, 256}, {25, 300}, {-30, 200}};
  for (const auto& size : photos) {
    const Bitmap photo = randomPhoto(size[0], size[1], rng);
    for (const auto& view : views) {
      const int originX = 3 + view[0] % 5, originY = 2 + view[1] % 3;
      Bitmap startTarget(originX + view[0] + 4, originY + view[1] + 3);
      scribble(startTarget, rng);
      for (uint8_t rotation : rotations) {
        for (int wide = 0; wide < 2; ++wide) {
          for (int quality = 0; quality < 2; ++quality) {
            for (int effect = 0; effect < 4; ++effect) {
              for (const auto& tone : tones) {
                DisplayedPhoto edits;
                edits.rotation = rotation;
                edits.brightness = tone[0];
                edits.contrast = tone[1];
                // The photo's own effect and the global one take turns.
                const bool own = (effect + tone[0]) % 2 != 0;
                edits.effect = own ? effect : 0;
                const int globalEffect = own ? 3 - effect : effect;
                const std::string label = where(size[0], size[1], view[0], view[1], rotation, wide,
                                                quality, effect, tone[0], tone[1]);
                RenderInput in{photo,   edits,     view[0], view[1],     originX,
                               originY, wide != 0, quality, globalEffect};
                Bitmap fastTarget = startTarget, refTarget = startTarget;
                Bitmap fastBuffer(7, 5), refBuffer;
                scribble(fastBuffer, rng);
                const RenderOutput fast = RenderPhoto(in, fastTarget, fastBuffer);
                const RenderOutput ref = RenderPhotoReference(in, refTarget, refBuffer);
                ASSERT_TRUE(fast.drawn) << label;
                ASSERT_TRUE(ref.drawn) << label;
                ASSERT_TRUE(fastTarget.samePixels(refTarget)) << label;
                ASSERT_EQ(fast.fit.scale, ref.fit.scale) << label;
                ASSERT_EQ(fast.fit.leftMargin, ref.fit.leftMargin) << label;
                ASSERT_EQ(fast.fit.topMargin, ref.fit.topMargin) << label;
                ASSERT_EQ(fast.fit.cropX, ref.fit.cropX) << label;
                ASSERT_EQ(fast.fit.cropY, ref.fit.cropY) << label;
                ASSERT_EQ(fast.magnification, ref.magnification) << label;
                ASSERT_EQ(fast.displayedWidth, ref.displayedWidth) << label;
                ASSERT_EQ(fast.displayedHeight, ref.displayedHeight) << label;
                ASSERT_EQ(fast.effect, ref.effect) << label;
                ASSERT_EQ(fast.highQuality, ref.highQuality) << label;
                ASSERT_EQ(fast.usedViewBuffer, ref.usedViewBuffer) << label;
                if (fast.usedViewBuffer) {
                  ASSERT_TRUE(fastBuffer.samePixels(refBuffer)) << label;
                }
              }
            }
          }
        }
      }
    }
  }
}

// Large enough for the work to be split over two threads.
TEST(RenderPhoto, MatchesThePixelByPixelRendererOnALargerPhoto) {
  std::mt19937 rng(7);
  const Bitmap photo = randomPhoto(1203, 797, rng);
  for (uint8_t rotation : {0, 1, 2, 255}) {
    for (int quality = 0; quality < 2; ++quality) {
      DisplayedPhoto edits;
      edits.rotation = rotation;
      edits.brightness = 10;
      RenderInput in{photo, edits, 301, 223, 0, 0, false, quality, kEffectChrome};
      Bitmap fastTarget(301, 223), refTarget(301, 223), fastBuffer, refBuffer;
      RenderPhoto(in, fastTarget, fastBuffer);
      RenderPhotoReference(in, refTarget, refBuffer);
      EXPECT_TRUE(fastTarget.samePixels(refTarget)) << int(rotation) << " " << quality;
    }
  }
}

// A box of 2 x 2 source pixels per view pixel at scale 2.
TEST(RenderPhoto, HighQualityAveragesBoxes) {
  const Rgb a{200, 0, 0}, b{0, 100, 0}, c{0, 0, 60}, d{40, 40, 40};
  const Bitmap photo = fromRows({{a, b, c, c}, {d, a, c, c}, {d, d, b, b}, {d, d, b, b}});
  const Rendered r = render(photo, DisplayedPhoto{}, 2, 2);
  EXPECT_EQ(r.out.fit.scale, 2.0);
  EXPECT_EQ(r.target.pixel(0, 0), (Rgb{110, 35, 10}));  // (a + b + d + a) / 4
  EXPECT_EQ(r.target.pixel(1, 0), (Rgb{0, 0, 60}));
  EXPECT_EQ(r.target.pixel(0, 1), (Rgb{40, 40, 40}));
  EXPECT_EQ(r.target.pixel(1, 1), (Rgb{0, 100, 0}));
}

// At scale 1.5 the photo is sampled on a grid of twice its size with 3 x 3 samples: view
// pixel (1, 0) starts at doubled (3, 0), reading columns 1, 2, 2 of rows 0, 0, 1.
TEST(RenderPhoto, ScaleBetweenOneAndTwoSamplesTheDoubledGrid) {
  Bitmap photo(6, 3);
  photo.fill(Rgb{});
  photo.setPixel(1, 0, Rgb{90, 0, 0});
  photo.setPixel(2, 0, Rgb{0, 90, 0});
  photo.setPixel(1, 1, Rgb{0, 0, 90});
  photo.setPixel(2, 1, Rgb{180, 0, 0});
  const Rendered r = render(photo, DisplayedPhoto{}, 4, 2);
  ASSERT_EQ(r.out.fit.scale, 1.5);
  // Rows weigh 2 (row 0) and 1 (row 1), columns 1 (column 1) and 2 (column 2), over 9:
  // red (2*90 + 2*180) / 9 = 60, green 2*2*90 / 9 = 40, blue 90 / 9 = 10.
  EXPECT_EQ(r.target.pixel(1, 0), (Rgb{60, 40, 10}));
}

// Each rotation maps the view onto the photo as the rotation table says.
TEST(RenderPhoto, RotationsTurnThePicture) {
  const Rgb a{10, 0, 0}, b{20, 0, 0}, c{30, 0, 0}, d{40, 0, 0}, e{50, 0, 0}, f{60, 0, 0};
  const Bitmap photo = fromRows({{a, b, c}, {d, e, f}});
  struct Case {
    uint8_t rotation;
    Bitmap expected;
  };
  const Case cases[] = {{0, fromRows({{a, b, c}, {d, e, f}})},
                        {1, fromRows({{d, a}, {e, b}, {f, c}})},
                        {2, fromRows({{f, e, d}, {c, b, a}})},
                        {255, fromRows({{c, f}, {b, e}, {a, d}})}};
  for (const Case& k : cases) {
    DisplayedPhoto edits;
    edits.rotation = k.rotation;
    for (int quality = 0; quality < 2; ++quality) {
      const Rendered r =
          render(photo, edits, k.expected.width(), k.expected.height(), false, quality);
      EXPECT_TRUE(r.target.samePixels(k.expected)) << int(k.rotation) << " " << quality;
    }
  }
}

// A photo smaller than the view sits in the middle at 100 %. The bars are black; the box's
// clamping repeats the last column and row once just past the photo.
TEST(RenderPhoto, SmallPhotoIsCentredWithBlackBars) {
  std::mt19937 rng(3);
  const Bitmap photo = randomPhoto(4, 3, rng);
  const Rendered r = render(photo, DisplayedPhoto{}, 8, 6);
  EXPECT_EQ(r.out.magnification, 100);
  EXPECT_EQ(r.out.fit.leftMargin, 2);
  EXPECT_EQ(r.out.fit.topMargin, 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      Rgb expected{};
      if (x >= 2 && x <= 6 && y >= 1 && y <= 4)
        expected = photo.pixel(std::min(x - 2, 3), std::min(y - 1, 2));
      EXPECT_EQ(r.target.pixel(x, y), expected) << x << "," << y;
    }
  }
}

// Wide mode, 3:2 in 4:3: high quality cuts three columns on each side; fast mode stretches
// the whole photo over the view, so the bands of four show at both edges. At scale 1.67 the doubled
// grid is used.
TEST(RenderPhoto, WideModeCutsBothSidesAlike) {
  auto banded = [](int band) {
    Bitmap b(60, 40);
    b.fill(Rgb{255, 255, 255});
    b.fillRect(0, 0, band, 40, Rgb{255, 0, 0});
    b.fillRect(60 - band, 0, band, 40, Rgb{255, 0, 0});
    return b;
  };
  auto whiteColumn = [](const Bitmap& t, int x) {
    for (int y = 0; y < t.height(); ++y)
      if (t.pixel(x, y) != Rgb{255, 255, 255}) return false;
    return true;
  };
  for (auto [VW, VH] : {std::pair{32, 24}, std::pair{16, 12}}) {
    const Rendered cut = render(banded(3), DisplayedPhoto{}, VW, VH, true);
    EXPECT_EQ(cut.out.fit.leftMargin, 0);
    EXPECT_TRUE(whiteColumn(cut.target, 0)) << VW;
    EXPECT_TRUE(whiteColumn(cut.target, VW - 1)) << VW;
    const Rendered wider = render(banded(4), DisplayedPhoto{}, VW, VH, true);
    EXPECT_FALSE(whiteColumn(wider.target, 0)) << VW;
    EXPECT_FALSE(whiteColumn(wider.target, VW - 1)) << VW;
    const Rendered fast = render(banded(4), DisplayedPhoto{}, VW, VH, true, 1);
    EXPECT_EQ(fast.target.pixel(0, 0), (Rgb{255, 0, 0})) << VW;
    EXPECT_EQ(fast.target.pixel(VW - 1, VH - 1), (Rgb{255, 0, 0})) << VW;
  }
}

// Fast mode on an unrotated photo: destination pixel d reads source d * size div the
// destination's size, inside the bars; tone edits apply and black stays black.
TEST(RenderPhoto, FastModeStretchesInsideTheBars) {
  Bitmap photo(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      photo.setPixel(x, y, Rgb{static_cast<uint8_t>(20 * x), static_cast<uint8_t>(50 * y), 7});
  photo.setPixel(0, 0, Rgb{});
  DisplayedPhoto edits;
  edits.brightness = 5;
  const Rendered r = render(photo, edits, 5, 6, false, 1);  // scale 1.6, top bar 1
  ASSERT_EQ(r.out.fit.topMargin, 1);
  ASSERT_EQ(r.out.fit.leftMargin, 0);
  EXPECT_FALSE(r.out.highQuality);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(r.target.pixel(x, 0), Rgb{}) << x;
    EXPECT_EQ(r.target.pixel(x, 5), Rgb{}) << x;
  }
  EXPECT_EQ(r.target.pixel(0, 1), Rgb{});                              // source (0, 0), black
  EXPECT_EQ(r.target.pixel(3, 2), (Rgb{5 + 20 * 4, 5 + 50 * 1, 12}));  // source (4, 1)
  EXPECT_EQ(r.target.pixel(4, 4), (Rgb{5 + 20 * 6, 5 + 50 * 3, 12}));  // source (6, 3)
}

// Boxes of millions of samples: the sums outgrow 32 bits but the average is still right.
TEST(RenderPhoto, HugeBoxesDoNotOverflow) {
  for (int width : {3000, 9000}) {
    for (int effect : {0, 1}) {
      Bitmap photo(width, 2);
      photo.fill(Rgb{255, 200, 100});
      const Rendered r = render(photo, DisplayedPhoto{}, 2, 1, false, 0, effect);
      ASSERT_TRUE(r.out.drawn);
      const Rgb expected =
          effect == 0 ? Rgb{255, 200, 100}
                      : ColourPipeline(255, 200, 100, 1, ColourParams::forRender(effect, 0, 256));
      EXPECT_EQ(r.target.pixel(0, 0), expected) << width << " " << effect;
      EXPECT_EQ(r.target.pixel(1, 0), expected) << width << " " << effect;
    }
  }
  // Boxes of 600 x 600 samples take wider sums than the usual ones; still exact.
  std::mt19937 rng(11);
  const Bitmap photo = randomPhoto(1200, 3, rng);
  for (int effect : {0, 2}) {
    RenderInput in{photo, DisplayedPhoto{}, 2, 1, 0, 0, false, 0, effect};
    Bitmap fastTarget(2, 1), refTarget(2, 1), fastBuffer, refBuffer;
    RenderPhoto(in, fastTarget, fastBuffer);
    RenderPhotoReference(in, refTarget, refBuffer);
    EXPECT_TRUE(fastTarget.samePixels(refTarget)) << effect;
  }
}

// A target too small for the view at its origin is left alone instead of overrun.
TEST(RenderPhoto, TargetTooSmallIsNotTouched) {
  std::mt19937 rng(5);
  const Bitmap photo = randomPhoto(20, 20, rng);
  for (int quality = 0; quality < 2; ++quality) {
    Bitmap target(30, 30), viewBuffer;
    target.fill(Rgb{9, 9, 9});
    const Bitmap before = target;
    RenderInput in{photo, DisplayedPhoto{}, 20, 20, 11, 0, false, quality, 0};
    EXPECT_FALSE(RenderPhoto(in, target, viewBuffer).drawn);
    EXPECT_FALSE(RenderPhotoReference(in, target, viewBuffer).drawn);
    EXPECT_TRUE(target.samePixels(before));
  }
}

// An empty photo leaves a black view.
TEST(RenderPhoto, EmptyPhotoGivesABlackView) {
  for (int quality = 0; quality < 2; ++quality) {
    const Rendered r = render(Bitmap{}, DisplayedPhoto{}, 6, 4, false, quality);
    ASSERT_TRUE(r.out.drawn);
    Bitmap black(6, 4);
    black.fill(Rgb{});
    EXPECT_TRUE(r.target.samePixels(black)) << quality;
  }
}

}  // namespace
}  // namespace lumika
