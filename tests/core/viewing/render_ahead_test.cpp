// Rendering along a decode: the staged render and RenderAhead must give RenderPhoto's pixels
// whatever part of the work was done before the photo was complete.
#include "core/viewing/render_ahead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/library/photo_extensions.h"
#include "core/viewing/photo_decoder.h"
#include "core/viewing/render_photo.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

Bitmap noisePhoto(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 3 * w; ++x) b.row(y)[x] = static_cast<uint8_t>(byte(rng));
  return b;
}

void copyRows(const Bitmap& from, Bitmap& to, int begin, int end) {
  for (int y = begin; y < end; ++y)
    std::memcpy(to.row(y), from.row(y), 3 * static_cast<size_t>(from.width()));
}

struct Rendered {
  RenderOutput out;
  Bitmap target, viewBuffer;
};

// RenderPhoto into a target larger than the view, with the view at an origin inside it.
Rendered plainRender(const Bitmap& photo, const DisplayedPhoto& edits, int VW, int VH, bool wide,
                     int quality, int globalEffect) {
  Rendered r;
  r.target.resize(VW + 5, VH + 3);
  r.target.fill(Rgb{1, 2, 3});
  RenderInput in{photo, edits, VW, VH, 5, 3, wide, quality, globalEffect};
  r.out = RenderPhoto(in, r.target, r.viewBuffer);
  return r;
}

void expectSameRender(const Rendered& a, const Rendered& b) {
  EXPECT_EQ(a.out.drawn, b.out.drawn);
  EXPECT_EQ(a.out.fit.leftMargin, b.out.fit.leftMargin);
  EXPECT_EQ(a.out.fit.topMargin, b.out.fit.topMargin);
  EXPECT_EQ(a.out.magnification, b.out.magnification);
  EXPECT_EQ(a.out.displayedWidth, b.out.displayedWidth);
  EXPECT_EQ(a.out.effect, b.out.effect);
  EXPECT_EQ(a.out.highQuality, b.out.highQuality);
  EXPECT_TRUE(a.target.samePixels(b.target));
  // The histogram reads the view buffer of the high-quality path.
  if (a.out.highQuality) {
    EXPECT_TRUE(a.viewBuffer.samePixels(b.viewBuffer));
  }
}

struct StagedCase {
  const char* name;
  int w, h, VW, VH;
  uint8_t rotation;
  bool wide;
  int quality;
  int effect;
  int brightness;
  bool followsRows;  // the render can start before the photo is complete
};

// The decode is played by hand: the source starts as noise, and rows are made final one
// batch at a time; after each batch, exactly the bands whose last row is final are rendered.
// A band that read a row it did not announce would see noise and spoil the picture.
TEST(StagedRender, BandsRenderedAsRowsArriveGiveRenderPhotosPixels) {
  const StagedCase cases[] = {
      {"shrunk several times", 613, 409, 120, 90, 0, false, 0, 1, 0, true},
      {"upside down", 613, 409, 120, 90, 2, false, 0, 0, 0, true},
      {"doubled grid, wide, tone", 170, 130, 100, 80, 0, true, 0, 2, 20, true},
      {"smaller than the view", 50, 40, 120, 90, 0, false, 0, 3, 0, true},
      {"turned right", 409, 613, 120, 90, 1, false, 0, 1, 0, false},
      {"turned left, wide", 409, 613, 120, 90, 255, true, 0, 0, 0, false},
      {"fast mode", 613, 409, 120, 90, 0, false, 1, 1, 0, false},
      {"fast mode turned", 613, 409, 120, 90, 2, false, 1, 0, 0, false},
  };
  for (const StagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap photo = noisePhoto(c.w, c.h, 7);
    DisplayedPhoto edits;
    edits.rotation = c.rotation;
    edits.brightness = c.brightness;
    const Rendered expected = plainRender(photo, edits, c.VW, c.VH, c.wide, c.quality, c.effect);

    Bitmap decoding = noisePhoto(c.w, c.h, 99);
    Rendered staged;
    staged.target.resize(c.VW + 5, c.VH + 3);
    staged.target.fill(Rgb{1, 2, 3});
    RenderInput in{decoding, edits, c.VW, c.VH, 5, 3, c.wide, c.quality, c.effect};
    StagedRender s(in, staged.target, staged.viewBuffer);
    ASSERT_EQ(s.bandCount() > 0, c.followsRows);
    int done = 0, rows = 0;
    // Bands that read rows come in the order of their last row.
    for (int band = 0, last = -1; band < s.bandCount(); ++band) {
      ASSERT_LT(s.lastSourceRow(band), c.h);
      if (s.lastSourceRow(band) < 0) continue;
      ASSERT_GE(s.lastSourceRow(band), last);
      last = s.lastSourceRow(band);
    }
    while (rows < c.h) {
      const int next = std::min(c.h, rows + 16);
      copyRows(photo, decoding, rows, next);
      rows = next;
      int end = done;
      while (end < s.bandCount() && s.lastSourceRow(end) < rows) ++end;
      s.renderBands(done, end);
      done = end;
      if (rows >= c.h / 2) break;  // the rest is left to finish
    }
    copyRows(photo, decoding, rows, c.h);
    staged.out = s.finish(done);
    expectSameRender(expected, staged);
  }
}

TEST(StagedRender, ViewThatDoesNotFitTheTargetIsNotDrawn) {
  const Bitmap photo = noisePhoto(60, 40, 1);
  DisplayedPhoto edits;
  Bitmap target(50, 50), viewBuffer;
  target.fill(Rgb{9, 9, 9});
  const Bitmap before = target;
  RenderInput in{photo, edits, 50, 50, 1, 0, false, 0, 0};
  StagedRender s(in, target, viewBuffer);
  EXPECT_EQ(s.bandCount(), 0);
  EXPECT_FALSE(s.finish(0).drawn);
  EXPECT_TRUE(target.samePixels(before));
}

struct RenderAheadTest : ::testing::Test {
  test::TempDir dir;
  PhotoExtensions extensions;
  Bitmap source, target, viewBuffer;
  RenderAhead ahead;

  void SetUp() override { target.resize(160, 120); }

  std::string photoFile(const char* name, int w, int h) {
    return dir.write(name, test::makeJpeg(noisePhoto(w, h, 3), {.quality = 95})).string();
  }
  // RenderPhoto of the decoded source with these inputs, for comparison.
  Rendered expected(const RenderInput& in) {
    Rendered r;
    r.target.resize(target.width(), target.height());
    r.target.fill(Rgb{1, 2, 3});
    r.out = RenderPhoto(in, r.target, r.viewBuffer);
    return r;
  }
  Rendered aheadRender(const RenderInput& in) {
    Rendered r;
    target.fill(Rgb{1, 2, 3});
    r.out = ahead.render(in, target, viewBuffer);
    r.target = target;
    r.viewBuffer = viewBuffer;
    return r;
  }
};

TEST_F(RenderAheadTest, RenderFollowingTheDecodeEqualsRenderPhoto) {
  const std::string file = photoFile("a.jpg", 900, 700);
  for (uint8_t rotation : {0, 2, 1}) {
    SCOPED_TRACE(int(rotation));
    DisplayedPhoto photo;
    photo.rotation = rotation;
    const RenderInput in{source, photo, 160, 120, 0, 0, false, 0, 1};
    ahead.arm(in, target, viewBuffer);
    ASSERT_TRUE(decodePhoto(file, extensions, source, &ahead).ok());
    const Rendered got = aheadRender(in);
    expectSameRender(expected(in), got);
  }
}

TEST_F(RenderAheadTest, OtherInputsThanArmedAreRenderedAfresh) {
  const std::string file = photoFile("a.jpg", 400, 300);
  DisplayedPhoto armedPhoto;
  const RenderInput armed{source, armedPhoto, 160, 120, 0, 0, false, 0, 1};
  DisplayedPhoto edited;  // the edits of a Lumika-format file, known only after the decode
  edited.brightness = 30;
  edited.effect = 2;
  const RenderInput actual{source, edited, 160, 120, 0, 0, false, 0, 1};
  ahead.arm(armed, target, viewBuffer);
  ASSERT_TRUE(decodePhoto(file, extensions, source, &ahead).ok());
  expectSameRender(expected(actual), aheadRender(actual));
  EXPECT_EQ(ahead.bandsRenderedAhead(), 0);

  // Armed, but the decode never told it anything (no observer passed).
  ahead.arm(armed, target, viewBuffer);
  ASSERT_TRUE(decodePhoto(file, extensions, source).ok());
  expectSameRender(expected(armed), aheadRender(armed));
  EXPECT_EQ(ahead.bandsRenderedAhead(), 0);
}

TEST_F(RenderAheadTest, FailedDecodeStopsTheWorkAndLaterRendersAreFresh) {
  const std::string good = photoFile("good.jpg", 600, 400);
  const std::string cut =
      dir.write("cut.jpg",
                test::makeJpeg(noisePhoto(600, 400, 5), {.quality = 95}).substr(0, 60000))
          .string();
  DisplayedPhoto photo;
  const RenderInput in{source, photo, 160, 120, 0, 0, false, 0, 0};
  ahead.arm(in, target, viewBuffer);
  ASSERT_FALSE(decodePhoto(cut, extensions, source, &ahead).ok());
  // The failed photo's source is empty: a render of it draws the black view.
  expectSameRender(expected(in), aheadRender(in));
  ASSERT_TRUE(decodePhoto(good, extensions, source).ok());
  expectSameRender(expected(in), aheadRender(in));
}

}  // namespace
}  // namespace lumika
