#include "core/viewing/bitmap.h"

#include <gtest/gtest.h>

#include <utility>

namespace lumika {
namespace {

// Every byte of every row, the padding's neighbours included, holds its own value.
void paint(Bitmap& b, int seed) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      b.setPixel(x, y, {uint8_t(x + seed), uint8_t(y + seed), uint8_t(x ^ y)});
}
bool painted(const Bitmap& b, int seed) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (!(b.pixel(x, y) == Rgb{uint8_t(x + seed), uint8_t(y + seed), uint8_t(x ^ y)}))
        return false;
  return true;
}

TEST(Bitmap, SmallAndLargePicturesKeepTheirPixelsThroughCopyMoveAndSwap) {
  // 100 x 50 comes from the heap; 3001 x 1001 (9 MB) and 4001 x 2001 from mappings of their own.
  const std::pair<int, int> sizes[] = {{100, 50}, {3001, 1001}, {4001, 2001}};
  for (auto [w, h] : sizes) {
    Bitmap a(w, h);
    ASSERT_EQ(a.width(), w);
    ASSERT_GE(a.capacity(), size_t(a.stride()) * h);
    paint(a, 7);
    Bitmap copy = a;
    EXPECT_TRUE(painted(copy, 7)) << w;
    Bitmap moved = std::move(copy);
    EXPECT_TRUE(painted(moved, 7)) << w;
    Bitmap other(64, 64);
    paint(other, 3);
    std::swap(moved, other);
    EXPECT_TRUE(painted(other, 7)) << w;
    EXPECT_TRUE(painted(moved, 3)) << w;
    // A smaller size keeps the memory; a failed load gives back only what it took.
    const size_t capacity = a.capacity();
    ASSERT_TRUE(a.resize(w / 2, h / 2));
    EXPECT_EQ(a.capacity(), capacity);
    paint(a, 1);
    EXPECT_TRUE(painted(a, 1));
    a.emptyAfterFailure(capacity);
    EXPECT_EQ(a.capacity(), capacity);
    a.emptyAfterFailure(0);
    EXPECT_EQ(a.capacity(), 0u);
  }
}

}  // namespace
}  // namespace lumika
