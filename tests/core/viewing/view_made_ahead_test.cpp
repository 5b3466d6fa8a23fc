/*
 * Checks that a view made ahead for one path and one set of view settings gives the same pixels,
 * quality and magnification as rendering and sharpening at show time. It also checks that `holds`
 * matches only that exact path and those exact settings. After `takeInto` hands the view out once,
 * the made-ahead view is gone.
 */
#include "core/viewing/view_made_ahead.h"

#include <gtest/gtest.h>

#include "core/viewing/sharpness.h"
#include "support/random_bitmap.h"

namespace lumika {
namespace {

// The cases vary rotation, width mode, quality, effect and sharpness, so both the sharpened and
// the unsharpened outcome are compared.
TEST(ViewMadeAhead, TheViewMadeAheadIsTheRenderOfTheShowAndIsTakenOnce) {
  std::mt19937 rng(7);
  const Bitmap photo = randomPhoto(900, 500, rng);
  struct Case {
    uint8_t rotation;
    bool wide;
    int quality, effect, sharpness;
  } cases[] = {{0, false, 0, 1, 12}, {1, false, 0, 2, 4}, {255, true, 0, 0, 0},
               {0, false, 1, 1, 12}, {2, true, 1, 3, 8}};
  for (const Case& c : cases) {
    DisplayedPhoto shown;
    shown.rotation = c.rotation;
    const ViewSettings settings =
        viewSettingsOf(shown, 320, 240, c.wide, c.quality, c.effect, c.sharpness);
    ViewMadeAhead ahead;
    ahead.make("/p/a.jpg", photo, settings);
    ASSERT_TRUE(ahead.holds("/p/a.jpg", settings));
    EXPECT_FALSE(ahead.holds("/p/b.jpg", settings));
    ViewSettings other = settings;
    // Changing only the sharpness level must make `holds` fail, so the settings comparison has to
    // cover `sharpnessLevel`.
    other.sharpnessLevel += 2;
    EXPECT_FALSE(ahead.holds("/p/a.jpg", other));

    // What the show would have drawn: RenderPhoto, then sharpening in high quality.
    Bitmap expected(320, 240), expectedBuffer;
    const RenderOutput want =
        RenderPhoto({photo, shown, 320, 240, 0, 0, c.wide, c.quality, c.effect}, expected,
                    expectedBuffer);
    if (want.highQuality) ApplySharpness(expected, 0, 0, 320, 240, c.sharpness);

    Bitmap target(320, 240), buffer;
    const RenderOutput got = ahead.takeInto(target, buffer);
    ASSERT_TRUE(got.drawn);
    EXPECT_TRUE(target.samePixels(expected)) << int(c.rotation) << " quality " << c.quality;
    EXPECT_EQ(got.highQuality, want.highQuality);
    EXPECT_EQ(got.magnification, want.magnification);
    // The view buffer is compared only when the show's render reports using it; otherwise its
    // content is not part of the result.
    if (want.usedViewBuffer) {
      EXPECT_TRUE(buffer.samePixels(expectedBuffer));
    }
    // Taken once: the next show renders for itself.
    EXPECT_FALSE(ahead.holds("/p/a.jpg", settings));
    EXPECT_FALSE(ahead.takeInto(target, buffer).drawn);
  }
}

}  // namespace
}  // namespace lumika
