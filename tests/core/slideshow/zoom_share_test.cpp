#include "core/viewing/zoom_share.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(ZoomShare, TheSamePartOfThePhotoFillsTheWiderOrNarrowerView) {
  // 200 % in an 800-pixel view becomes 400 % on a 1600-pixel screen, and back.
  const ZoomShare wide = keepZoomShare(0.5, 1000, 750, 800, 1600);
  ASSERT_TRUE(wide.taken);
  EXPECT_EQ(wide.magnification, 400);
  EXPECT_DOUBLE_EQ(wide.scale, 0.25);
  const ZoomShare back = keepZoomShare(wide.scale, 1000, 750, 1600, 800);
  ASSERT_TRUE(back.taken);
  EXPECT_EQ(back.magnification, 200);
}

TEST(ZoomShare, AMagnificationBeyondFiftyMillionPixelsIsNotTaken) {
  // 6000 x 4000 at 400 % would be 384 million pixels.
  EXPECT_FALSE(keepZoomShare(0.5, 6000, 4000, 800, 1600).taken);
}

}  // namespace
}  // namespace lumika
