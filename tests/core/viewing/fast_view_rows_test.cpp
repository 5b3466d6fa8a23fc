// A fast view decodes only the source rows it samples; what it shows must be the whole
// decode's view to the byte, and every other reader must get the whole photo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/viewing/jpeg_decoder.h"
#include "core/viewing/render_photo.h"
#include "core/viewing/source_image.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::JpegOptions;
using test::makeJpeg;
using test::referenceDecode;
using test::testPicture;

struct View {
  int width, height;
  uint8_t rotation;
  bool wide;
  int contrast;  // 256: no tone steps
};

DisplayedPhoto photoWith(const View& v) {
  DisplayedPhoto p;
  p.fileName = "p.jpg";
  p.rotation = v.rotation;
  p.contrast = v.contrast;
  return p;
}

RowChoice rowsFor(const View& v) {
  return [v](int w, int h) {
    return sourceRowsRead(w, h, photoWith(v), v.width, v.height, v.wide, 1);
  };
}

// The fast render of source into a fresh target of the view's size.
Bitmap fastView(const Bitmap& source, const View& v) {
  Bitmap target(v.width, v.height), buffer;
  target.fill({9, 9, 9});
  const DisplayedPhoto photo = photoWith(v);
  EXPECT_TRUE(
      RenderPhoto({source, photo, v.width, v.height, 0, 0, v.wide, 1, 0}, target, buffer).drawn);
  return target;
}

// A bitmap of the photo's size holding something else, as the long-lived source does after
// the last photo: rows the decode leaves out must not show.
Bitmap staleBitmap(int w, int h) {
  Bitmap b(w, h);
  b.fill({255, 0, 255});
  return b;
}

TEST(FastViewRows, ViewOfTheRowsDecodedEqualsTheViewOfTheWholePhoto) {
  const test::JpegKind photos[] = {
      {"4:2:0, odd size", 613, 457, {}},
      {"4:4:4", 480, 352, {.subsample = false}},
      {"progressive 4:2:0", 401, 299, {.progressive = true}},
      {"grayscale", 333, 251, {.grayscale = true}},
      {"tall, odd", 211, 517, {}},
  };
  const View views[] = {
      {64, 48, 0, false, 256}, {40, 30, 0, false, 256}, {64, 48, 0, true, 256},
      {64, 48, 1, false, 256}, {50, 37, 2, false, 256}, {64, 48, 255, true, 256},
      {64, 48, 0, false, 300}, {33, 47, 1, false, 200}, {600, 500, 0, false, 256},
  };
  test::TempDir dir;
  for (const test::JpegKind& p : photos) {
    const std::string bytes = makeJpeg(testPicture(p.width, p.height), p.options);
    const std::string path = dir.write("p.jpg", bytes).string();
    const Bitmap whole = referenceDecode(bytes);
    for (const View& v : views) {
      SCOPED_TRACE(std::string(p.name) + " in " + std::to_string(v.width) + "x" +
                   std::to_string(v.height) + " rotation " + std::to_string(v.rotation) +
                   (v.wide ? " wide" : "") + " contrast " + std::to_string(v.contrast));
      Bitmap partial = staleBitmap(p.width, p.height);
      RowRequest request(rowsFor(v));
      ASSERT_TRUE(decodeJpeg(path, partial, request).ok());
      const bool photoLargerThanView = p.width > v.width || p.height > v.height;
      EXPECT_EQ(request.partial(), photoLargerThanView);
      for (int y : request.rows)
        ASSERT_EQ(0, std::memcmp(partial.row(y), whole.row(y), 3 * size_t(p.width))) << y;
      EXPECT_TRUE(fastView(partial, v).samePixels(fastView(whole, v)));
    }
  }
}

TEST(FastViewRows, DamagedImageDataFailsAsTheWholeDecodeFails) {
  const std::string good = makeJpeg(testPicture(300, 400), {.quality = 95});
  std::string flipped = good;
  flipped[good.size() * 3 / 4] ^= 0x5A;  // a damaged byte in the last quarter
  const std::string cases[] = {
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 10),          // the last blocks missing, below every row wanted
      flipped, good.substr(0, good.size() - 2),  // no end marker: still decodes
  };
  const View view{40, 30, 0, false, 256};
  test::TempDir dir;
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    const std::string path = dir.write("d.jpg", bytes).string();
    Bitmap full, partial;
    const bool wholeOk = decodeJpeg(path, full).ok();
    RowRequest request(rowsFor(view));
    EXPECT_EQ(decodeJpeg(path, partial, request).ok(), wholeOk);
    EXPECT_EQ(request.partial(), wholeOk);
    if (!wholeOk) {
      EXPECT_TRUE(partial.empty());
    }
  }
}

TEST(FastViewRows, CmykPhotosAreDecodedWhole) {
  const std::string cmyk(4 * 64 * 48, '\x80');
  test::TempDir dir;
  Bitmap b;
  RowRequest request(rowsFor({16, 12, 0, false, 256}));
  ASSERT_TRUE(
      decodeJpeg(dir.write("c.jpg", test::makeCmykJpeg(64, 48, cmyk)).string(), b, request).ok());
  EXPECT_FALSE(request.partial());
  EXPECT_TRUE(request.rows.empty());
}

// The source image keeps the fast view's rows and decodes the rest for any other reader, from
// the file it opened: renaming or deleting the file does not matter, rewriting it does.
class SourceImageTest : public ::testing::Test {
 protected:
  void decodeFast(const std::string& path) {
    RowRequest request(rowsFor(fast));
    ASSERT_TRUE(decodeJpeg(path, source.decodeTarget(), request).ok());
    source.keepPartial(request);
    ASSERT_TRUE(source.partial());
  }
  const View fast{64, 48, 0, false, 256};
  const std::string bytes = makeJpeg(testPicture(400, 300));
  test::TempDir dir;
  SourceImage source;
};

TEST_F(SourceImageTest, TheFastViewsRowsAreReadAsTheyAreAndAnyOtherReadDecodesTheRest) {
  decodeFast(dir.write("a.jpg", bytes).string());
  EXPECT_EQ(source.width(), 400);
  EXPECT_EQ(source.height(), 300);
  // The same view, or a view that reads no other rows, reads the rows as they are.
  const Bitmap& same = source.forRows(rowsFor(fast));
  EXPECT_TRUE(source.partial());
  EXPECT_TRUE(fastView(same, fast).samePixels(fastView(referenceDecode(bytes), fast)));
  // Another view (here a larger one, which reads other rows) gets the whole photo.
  const Bitmap& whole = source.forRows(rowsFor({100, 75, 0, false, 256}));
  EXPECT_FALSE(source.partial());
  EXPECT_TRUE(whole.samePixels(referenceDecode(bytes)));

  // A reader of any row (the high-quality render, the zoom) gets it whole too.
  decodeFast(dir.write("a.jpg", bytes).string());
  EXPECT_TRUE(
      source.forRows([](int, int) { return std::nullopt; }).samePixels(referenceDecode(bytes)));
  decodeFast(dir.write("a.jpg", bytes).string());
  EXPECT_TRUE(source.whole().samePixels(referenceDecode(bytes)));
  // The next decode drops what was left out of the last photo.
  decodeFast(dir.write("a.jpg", bytes).string());
  source.decodeTarget();
  EXPECT_FALSE(source.partial());
}

TEST_F(SourceImageTest, AFileDeletedAfterTheShowIsStillDecodedWhole) {
  const std::string path = dir.write("gone.jpg", bytes).string();
  decodeFast(path);
  std::filesystem::remove(path);
  EXPECT_TRUE(source.whole().samePixels(referenceDecode(bytes)));
}

// A file rewritten in place after the show (same inode): the rows already decoded are never
// mixed with the new content. A picture of the same size is shown as the file now holds it;
// one of another size leaves the photo empty with the reason.
TEST_F(SourceImageTest, AFileRewrittenInPlaceIsNotMixedIntoThePhoto) {
  struct Case {
    int newHeight;
    bool shown;
  };
  for (const Case c : {Case{300, true}, Case{301, false}}) {
    SCOPED_TRACE(c.newHeight);
    const std::string path = dir.write("changed.jpg", bytes).string();
    decodeFast(path);
    Bitmap picture = testPicture(400, c.newHeight);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < 3 * picture.width(); ++x) picture.row(y)[x] ^= 0x5A;
    const std::string other = makeJpeg(picture);
    {
      std::FILE* f = std::fopen(path.c_str(), "r+b");
      ASSERT_NE(f, nullptr);
      std::fwrite(other.data(), 1, other.size(), f);
      std::fclose(f);
    }
    const Bitmap& whole = source.whole();
    EXPECT_FALSE(source.partial());
    if (c.shown) {
      EXPECT_TRUE(whole.samePixels(referenceDecode(other)));
    } else {
      EXPECT_TRUE(whole.empty());
      EXPECT_FALSE(source.lastError().empty());
    }
  }
}

}  // namespace
}  // namespace lumika
