#include "core/thumbs/thumbnail_decode.h"

#include <gtest/gtest.h>

#include "support/file_permissions.h"
#include "thumbs_fixture.h"

namespace lumika {
namespace {

using test::TempDir;

TEST(ThumbnailDecode, JpegScaleFollowsTheQuarterSizeAgainstTheTarget) {
  TempDir dir;
  struct Case {
    int w, h;
    double magnification;
    int denominator, outW, outH;
  } cases[] = {
      {4000, 3000, 0, 4, 1000, 750},   // quarter 1000x750 >= 640x480: kept
      {2000, 1500, 0, 2, 1000, 750},   // quarter 500x375: half
      {1000, 750, 0, 1, 1000, 750},    // quarter 250x188 < 320x240: full
      {4000, 3000, 2, 2, 2000, 1500},  // zoomed twice: target 640x480
      {4000, 3000, 4, 1, 4000, 3000},  // target 1280x960 > 1000x750
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " +
                 std::to_string(c.magnification));
    const std::string path =
        dir.write("p" + std::to_string(c.w) + ".jpg", test::makeJpeg(test::testPicture(c.w, c.h)))
            .string();
    Bitmap b;
    ThumbnailDecodeOptions options;
    options.magnification = c.magnification;
    const ThumbnailDecode d = decodeForThumbnail(path, options, b);
    ASSERT_TRUE(d.result.ok()) << d.result.error;
    EXPECT_EQ(d.jpegDenominator, c.denominator);
    EXPECT_EQ(b.width(), c.outW);
    EXPECT_EQ(b.height(), c.outH);
  }
  EXPECT_EQ(thumbnailJpegDenominator(320, 240, 320, 240), 2);
  EXPECT_EQ(thumbnailJpegDenominator(640, 239, 320, 240), 1);
  EXPECT_EQ(thumbnailJpegDenominator(640, 480, 320, 240), 4);
}

// A photo the user may not read fails with a text that says so, whatever its family.
TEST(ThumbnailDecode, PhotoThatMayNotBeReadSaysSo) {
  TempDir dir;
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
  std::vector<std::string> errors;
  std::vector<std::string> paths;
  for (const char* name : {"locked.jpg", "locked.tif", "locked.bmp"}) {
    paths.push_back(dir.write(name, "x").string());
    std::filesystem::permissions(paths.back(), std::filesystem::perms::none);
  }
  if (!test::runWithFilePermissions([&] {
        for (const std::string& path : paths) {
          Bitmap b;
          errors.push_back(decodeForThumbnail(path, {}, b).result.error);
        }
      }))
    GTEST_SKIP() << "running as root, and no thread could give root up";
  EXPECT_EQ(errors,
            (std::vector<std::string>{"画像ファイル「locked.jpg」を読み取る権限がありません。",
                                      "画像ファイル「locked.tif」を読み取る権限がありません。",
                                      "画像ファイル「locked.bmp」を読み取る権限がありません。"}));
}

TEST(ThumbnailDecode, JpegNameWithoutTheStartMarkerGoesToThePlugInLoad) {
  TempDir dir;
  const std::string path = (dir.path() / "really.jpg").string();
  test::filled(30, 20, {1, 2, 3}).view().save(QString::fromStdString(path), "BMP");
  Bitmap b;
  const ThumbnailDecode d = decodeForThumbnail(path, {}, b);
  EXPECT_TRUE(d.missingJpegStart);
  ASSERT_TRUE(d.result.ok()) << d.result.error;
  EXPECT_EQ(b.width(), 30);
  EXPECT_EQ(b.pixel(5, 5), (Rgb{1, 2, 3}));
}

// Every k-th row of each strip and every k-th pixel, repeated; a row repeated past its strip
// into the rows no strip covers shows there too.
TEST(ThumbnailDecode, TiffIsReadWithAPixelStepWithinEachStrip) {
  TempDir dir;
  struct Case {
    int w, h, strips, k;
  } cases[] = {{481, 251, 2, 3}, {480, 240, 1, 3}, {200, 100, 3, 1}, {1700, 900, 4, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string path =
        dir.write("t" + std::to_string(c.w) + ".tif", test::tiffFile(c.w, c.h, c.strips)).string();
    Bitmap b;
    const ThumbnailDecode d = decodeForThumbnail(path, {}, b);
    ASSERT_TRUE(d.result.ok()) << d.result.error;
    ASSERT_EQ(b.width(), c.w);
    ASSERT_EQ(b.height(), c.h);
    const int rows = c.h / c.strips;
    for (int y = 0; y < c.h; ++y) {
      int source;
      if (y < rows * c.strips) {
        const int strip = y / rows;
        source = strip * rows + (y - strip * rows) / c.k * c.k;
      } else {
        // Below the last strip: the last strip's last read row reaches down here or not.
        const int lastRead = (c.strips - 1) * rows + (rows - 1) / c.k * c.k;
        source = y < lastRead + c.k ? lastRead : -1;
      }
      for (int x = 0; x < c.w; ++x) {
        const Rgb want = source < 0 ? Rgb{} : test::tiffColour(x - x % c.k, source);
        ASSERT_EQ(b.pixel(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(ThumbnailDecode, CompressedTiffIsFlaggedAndAPlugInTiffGoesToThePlugInLoad) {
  TempDir dir;
  const std::string path = dir.write("c.tif", test::tiffFile(20, 10, 1, 5)).string();
  Bitmap b;
  ThumbnailDecode d = decodeForThumbnail(path, {}, b);
  EXPECT_TRUE(d.compressedTiff);
  EXPECT_FALSE(d.result.ok());
  // With a plug-in claiming ".tif" the own reader is not used (Qt may or may not read it).
  ThumbnailDecodeOptions options;
  options.pluginTif = true;
  d = decodeForThumbnail(path, options, b);
  EXPECT_FALSE(d.compressedTiff);
}

}  // namespace
}  // namespace lumika
