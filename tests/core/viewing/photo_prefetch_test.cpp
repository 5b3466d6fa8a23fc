#include "core/viewing/photo_prefetch.h"

#include <gtest/gtest.h>

#include "core/viewing/photo_decoder.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

struct RecordingObserver : DecodeObserver {
  void sized(const Bitmap& b) override { calls += "sized " + std::to_string(b.height()) + ";"; }
  void rowsFinal(int rows) override { calls += "rows " + std::to_string(rows) + ";"; }
  void ended(bool ok) override { calls += ok ? "ended;" : "failed;"; }
  std::string calls;
};

class PhotoPrefetchTest : public ::testing::Test {
 protected:
  PhotoPrefetchTest() {
    dir.write("a.jpg", test::makeJpeg(test::testPicture(640, 480)));
    dir.write("b.jpg", test::makeJpeg(test::testPicture(480, 640)));
  }
  std::string path(const char* name) { return (dir.path() / name).string(); }
  Bitmap direct(const char* name) {
    Bitmap b;
    EXPECT_TRUE(decodePhoto(path(name), extensions, b).ok());
    return b;
  }

  test::TempDir dir;
  PhotoExtensions extensions;
  PhotoPrefetch prefetch;
  Bitmap source{16, 16};
};

TEST_F(PhotoPrefetchTest, ThePhotoDecodedAheadIsSwappedInWithTheSamePixels) {
  ASSERT_TRUE(prefetch.start(path("a.jpg"), extensions));
  prefetch.waitUntilIdle();
  // Asked for again, the photo decoded ahead is kept.
  ASSERT_TRUE(prefetch.start(path("a.jpg"), extensions));
  RecordingObserver observer;
  ASSERT_TRUE(prefetch.decode(path("a.jpg"), extensions, source, &observer).ok());
  EXPECT_TRUE(prefetch.lastDecodeTaken());
  EXPECT_TRUE(source.samePixels(direct("a.jpg")));
  EXPECT_EQ(observer.calls, "sized 480;rows 480;ended;");
  // Taken once: the same photo again is decoded here.
  ASSERT_TRUE(prefetch.decode(path("a.jpg"), extensions, source, nullptr).ok());
  EXPECT_FALSE(prefetch.lastDecodeTaken());
  EXPECT_TRUE(source.samePixels(direct("a.jpg")));
}

TEST_F(PhotoPrefetchTest, KeepingAheadDecodesTwoPhotosAtOnce) {
  // The next panel is decoded ahead while this one is decoded here; both end with their own
  // pixels.
  ASSERT_TRUE(prefetch.start(path("b.jpg"), extensions));
  ASSERT_TRUE(prefetch.decode(path("a.jpg"), extensions, source, nullptr, true).ok());
  EXPECT_FALSE(prefetch.lastDecodeTaken());
  EXPECT_TRUE(source.samePixels(direct("a.jpg")));
  // On a loaded machine the worker may not have begun yet; a decode not begun is done here.
  prefetch.waitUntilIdle();
  ASSERT_TRUE(prefetch.decode(path("b.jpg"), extensions, source, nullptr, true).ok());
  EXPECT_TRUE(prefetch.lastDecodeTaken());
  EXPECT_TRUE(source.samePixels(direct("b.jpg")));
}

TEST_F(PhotoPrefetchTest, AnotherPhotoAChangedFileOrOtherPluginClaimsAreDecodedHere) {
  // Going elsewhere drops the photo decoded ahead.
  prefetch.start(path("a.jpg"), extensions);
  ASSERT_TRUE(prefetch.decode(path("b.jpg"), extensions, source, nullptr).ok());
  EXPECT_FALSE(prefetch.lastDecodeTaken());
  EXPECT_TRUE(source.samePixels(direct("b.jpg")));
  ASSERT_TRUE(prefetch.decode(path("a.jpg"), extensions, source, nullptr).ok());
  EXPECT_FALSE(prefetch.lastDecodeTaken());

  // The file replaced after (or while) it was decoded ahead.
  prefetch.start(path("a.jpg"), extensions);
  dir.write("a.jpg", test::makeJpeg(test::testPicture(320, 200)));
  ASSERT_TRUE(prefetch.decode(path("a.jpg"), extensions, source, nullptr).ok());
  EXPECT_EQ(source.width(), 320);
  EXPECT_TRUE(source.samePixels(direct("a.jpg")));

  // A plug-in that claims ".jpg" from now on reads the file its own way.
  prefetch.start(path("b.jpg"), extensions);
  PhotoExtensions claimed;
  claimed.addPluginFilter("*.jpg");
  const DecodeResult r = prefetch.decode(path("b.jpg"), claimed, source, nullptr);
  EXPECT_FALSE(prefetch.lastDecodeTaken());
  Bitmap expected;
  EXPECT_EQ(decodePhoto(path("b.jpg"), claimed, expected).ok(), r.ok());
  if (r.ok()) {
    EXPECT_TRUE(source.samePixels(expected));
  }

  // Nothing to decode ahead.
  EXPECT_FALSE(prefetch.start(path("missing.jpg"), extensions));
  EXPECT_FALSE(prefetch.start(dir.str(), extensions));
}

TEST_F(PhotoPrefetchTest, ABrokenPhotoIsDecodedHereAndFailsTheSameWay) {
  dir.write("broken.jpg", "not a jpeg");
  prefetch.start(path("broken.jpg"), extensions);
  RecordingObserver observer;
  const DecodeResult r = prefetch.decode(path("broken.jpg"), extensions, source, &observer);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(prefetch.lastDecodeTaken());
  Bitmap b;
  EXPECT_EQ(decodePhoto(path("broken.jpg"), extensions, b).error, r.error);
}

}  // namespace
}  // namespace lumika
