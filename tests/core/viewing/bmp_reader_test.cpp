/*
 * Tests readBmp, which decodes a BMP file into a Bitmap, and pluginCapableLoad called without
 * plug-ins. Test files come either from Qt's writer at several depths or from bmpFile, which fills
 * a 54-byte header with put16/put32 little-endian writes and appends a palette and raw rows. The
 * checks are that pixels come back as 24-bit RGB with row 0 at the top, whatever the stored order.
 * They also check that a Bitmap already holding another picture is resized and fully overwritten.
 * Oversized, truncated, malformed or missing files must fail and leave the Bitmap empty.
 */
#include "core/viewing/bmp_reader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageWriter>

#include "core/viewing/photo_decoder.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

// Writes the low byte first, as BMP fields are little-endian; it overwrites bytes already in s, so
// at + 1 must lie inside the string.
void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
// Two 16-bit writes, low half at `at`, high half at at + 2, so 54 is stored as the bytes 0x36, 0,
// 0, 0.
void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, static_cast<uint16_t>(v));
  put16(s, at + 2, static_cast<uint16_t>(v >> 16));
}

// A BMP file written by hand: 40-byte header, optional palette, rows as given (already padded).
std::string bmpFile(int width, int height, int bits, const std::string& palette,
                    const std::string& pixels, uint32_t compression = 0) {
  // 14 bytes of file header plus the 40-byte info header; zero-filled, so the fields that are not
  // set below (reserved words, resolutions, important colours) read as 0.
  std::string s(54, '\0');
  s[0] = 'B';
  s[1] = 'M';
  // Pixels start right after the palette: the 16-byte palette of the 4-bit case puts them at 70.
  const uint32_t dataOffset = static_cast<uint32_t>(54 + palette.size());
  put32(s, 2, static_cast<uint32_t>(dataOffset + pixels.size()));
  put32(s, 10, dataOffset);
  put32(s, 14, 40);
  put32(s, 18, static_cast<uint32_t>(width));
  // A negative height such as -2 wraps to its two's-complement bit pattern, which a BMP reader
  // takes as a top-down file.
  put32(s, 22, static_cast<uint32_t>(height));
  put16(s, 26, 1);
  put16(s, 28, static_cast<uint16_t>(bits));
  put32(s, 30, compression);
  put32(s, 34, static_cast<uint32_t>(pixels.size()));
  // Each palette entry is four bytes (B, G, R, 0), so the colours-used count is the byte length
  // divided by 4.
  put32(s, 46, static_cast<uint32_t>(palette.size() / 4));
  return s + palette + pixels;
}

TEST(BmpReader, DepthsWrittenByQtReadBackAs24Bits) {
  test::TempDir dir;
  // The expected colours are read from each converted image, so the palette choice and
  // thresholding of the 8-bit and 1-bit cases cannot make the comparison fail.
  const QImage picture = test::testPicture(13, 7).view().convertToFormat(QImage::Format_RGB32);
  struct Case {
    const char* name;
    QImage image;
  };
  const Case cases[] = {
      {"24 bits", picture.convertToFormat(QImage::Format_RGB888)},
      {"32 bits", picture.convertToFormat(QImage::Format_ARGB32)},
      {"8 bits", picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)},
      {"1 bit", picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / "p.bmp").string();
    ASSERT_TRUE(c.image.save(QString::fromStdString(path), "BMP"));
    // Starting from a larger 40 x 40 picture checks that the reader resizes down to 13 x 7 and
    // does not assume an empty Bitmap.
    Bitmap b = test::testPicture(40, 40);  // an earlier photo, larger
    ASSERT_TRUE(readBmp(path, b).ok());
    ASSERT_EQ(b.width(), 13);
    ASSERT_EQ(b.height(), 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) {
        const QRgb e = c.image.pixel(x, y);
        ASSERT_EQ(b.pixel(x, y),
                  (Rgb{static_cast<uint8_t>(qRed(e)), static_cast<uint8_t>(qGreen(e)),
                       static_cast<uint8_t>(qBlue(e))}))
            << x << "," << y;
      }
  }
}

TEST(BmpReader, BottomUpTopDownSixteenBitsFourBitsAndRle) {
  test::TempDir dir;
  // 2 x 2: top row red, blue; bottom row green, white.
  const std::string bgrBottomUp = std::string("\x00\xFF\x00\xFF\xFF\xFF\0\0", 8) +  // bottom row
                                  std::string("\x00\x00\xFF\xFF\x00\x00\0\0", 8);   // top row
  // Swapping the two 8-byte rows stores the top row first, which the negative height below
  // announces.
  const std::string bgrTopDown = bgrBottomUp.substr(8) + bgrBottomUp.substr(0, 8);
  // 16 bits, 5-5-5: red 0x7C00, blue 0x001F, green 0x03E0, white 0x7FFF.
  const std::string rgb555BottomUp(
      "\xE0\x03\xFF\x7F"
      "\x00\x7C\x1F\x00",
      8);
  // Palette: 0 red, 1 blue, 2 green, 3 white (B, G, R, 0).
  const std::string palette(
      "\x00\x00\xFF\x00"
      "\xFF\x00\x00\x00"
      "\x00\xFF\x00\x00"
      "\xFF\xFF\xFF\x00",
      16);
  // In each padded 4-bit row the high nibble is the left pixel, giving entries 2, 3 on the bottom
  // row and 0, 1 on the top.
  const std::string nibblesBottomUp(
      "\x23\0\0\0"
      "\x01\0\0\0",
      8);
  // RLE8: bottom row 2, 3; end of line; top row 0, 1; end of bitmap.
  const std::string rle8(
      "\x01\x02\x01\x03\x00\x00"
      "\x01\x00\x01\x01\x00\x00"
      "\x00\x01",
      14);
  struct Case {
    const char* name;
    std::string file;
    // A full 5-bit channel of 31 shifted left by 3 reads as 248, which is 0xF8, not 255.
    uint8_t full;  // what a full channel reads as
  };
  const Case cases[] = {
      {"24 bits bottom-up", bmpFile(2, 2, 24, "", bgrBottomUp), 255},
      {"24 bits top-down", bmpFile(2, -2, 24, "", bgrTopDown), 255},
      {"16 bits", bmpFile(2, 2, 16, "", rgb555BottomUp), 0xF8},  // 5 bits shifted up by Qt
      {"4 bits", bmpFile(2, 2, 4, palette, nibblesBottomUp), 255},
      {"8 bits RLE", bmpFile(2, 2, 8, palette, rle8, 1), 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b;
    const DecodeResult r = readBmp(dir.write("p.bmp", c.file).string(), b);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(b.width(), 2);
    ASSERT_EQ(b.height(), 2);
    const uint8_t f = c.full;
    // The same expectations hold for every case, so y = 0 must be the picture's top row whether
    // the file stores it first or last.
    EXPECT_EQ(b.pixel(0, 0), (Rgb{f, 0, 0}));
    EXPECT_EQ(b.pixel(1, 0), (Rgb{0, 0, f}));
    EXPECT_EQ(b.pixel(0, 1), (Rgb{0, f, 0}));
    EXPECT_EQ(b.pixel(1, 1), (Rgb{f, f, f}));
  }
}

// Pixels that an RLE stream skips must read as palette entry 0 (red here), not as whatever the
// reused memory held before.
TEST(BmpReader, PixelsAnRleStreamSkipsTakePaletteEntryZero) {
  test::TempDir dir;
  // Palette: 0 red, 1 blue. 3 x 3: the bottom row is blue, then a jump of (1, 1) and the end
  // of the bitmap: everything else is never written.
  const std::string palette(
      "\x00\x00\xFF\x00"
      "\xFF\x00\x00\x00",
      8);
  const std::string rle(
      "\x03\x01\x00\x00"
      "\x00\x02\x01\x01"
      "\x00\x01",
      10);
  const std::string path = dir.write("rle.bmp", bmpFile(3, 3, 8, palette, rle, 1)).string();
  // Three reads, each into a Bitmap freshly filled with a picture, so leftover pixels from memory
  // would show as a mismatch.
  for (int run = 0; run < 3; ++run) {
    Bitmap b = test::testPicture(3, 3);  // memory holding an earlier picture
    ASSERT_TRUE(readBmp(path, b).ok());
    // The bottom row is y = 2 because the stream, like the file, starts at the bottom.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.pixel(x, 2), (Rgb{0, 0, 255}));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(b.pixel(x, y), (Rgb{255, 0, 0})) << x << "," << y;
  }
}

TEST(BmpReader, AbsurdSizeIsRefusedBeforeDecoding) {
  test::TempDir dir;
  // The old header: 12 bytes, 16-bit sizes.
  std::string oldHeader = std::string("BM\0\0\0\0\0\0\0\0\x1A\0\0\0\x0C\0\0\0", 18) +
                          std::string("\x80\x3E\x80\x3E\x01\0\x18\0", 8) + std::string(64, '\x7F');
  const std::string monoPalette("\0\0\0\0\xFF\xFF\xFF\0", 8);
  struct Case {
    const char* name;
    std::string file;
    const char* error;
  };
  // An empty expected error matches any message, since find("") is 0; those cases check only the
  // failure and the empty Bitmap.
  const Case cases[] = {
      // 40000 x 25000 pixels (10^9, over the limit): refused from the header, by Qt or here.
      {"over the limit, RLE", bmpFile(40000, 25000, 4, std::string(64, '\0'), "\0\1", 2), ""},
      {"over the limit, 1 bit", bmpFile(40000, 25000, 1, monoPalette, std::string(64, '\x7F')),
       "shorter"},
      {"over the limit, top-down RLE", bmpFile(40000, -25000, 4, std::string(64, '\0'), "\0\1", 2),
       ""},
      // 16000 x 16000 is allowed, but not from 64 bytes of pixels.
      {"short", bmpFile(16000, 16000, 24, "", std::string(64, '\x7F')), "shorter"},
      {"short, old 12-byte header", oldHeader, "shorter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b;
    const DecodeResult r = readBmp(dir.write("huge.bmp", c.file).string(), b);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // A failed read leaves no partial picture behind.
    EXPECT_TRUE(b.empty());
  }
}

TEST(BmpReader, BrokenOrMissingFilesFail) {
  test::TempDir dir;
  // A 2 x 2 24-bit file: 6-byte rows padded to 8, so 16 bytes of pixels. The bad inputs are an
  // empty file, the bare signature, a cut at byte 30 inside the info header, and text.
  const std::string good = bmpFile(2, 2, 24, "", std::string(16, '\x40'));
  for (const std::string& bytes : {std::string(), std::string("BM"), good.substr(0, 30),
                                   std::string("not a bitmap at all, really")}) {
    Bitmap b;
    EXPECT_FALSE(readBmp(dir.write("bad.bmp", bytes).string(), b).ok()) << bytes.size();
  }
  Bitmap b;
  // A path that does not exist fails too.
  EXPECT_FALSE(readBmp((dir.path() / "gone.bmp").string(), b).ok());
}

// Without plug-ins the load reads BMP content under any name, and nothing else.
TEST(PluginCapableLoad, WithoutPluginsOnlyBmpContentIsRead) {
  test::TempDir dir;
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  // BMP content under an unknown extension, to show the load goes by content rather than by name.
  const std::string bmp = (dir.path() / "p.xyz").string();
  const std::string png = (dir.path() / "p.png").string();
  ASSERT_TRUE(image.save(QString::fromStdString(bmp), "BMP"));
  ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
  Bitmap b;
  ASSERT_TRUE(pluginCapableLoad(bmp, nullptr, b).ok());
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.pixel(2, 1), (Rgb{10, 200, 30}));
  // A PNG is not read without plug-ins, and the failure carries this exact message.
  EXPECT_EQ(pluginCapableLoad(png, nullptr, b).error, "Susie Plugins could not decode");
  EXPECT_FALSE(pluginCapableLoad(dir.write("x.xyz", "plain text").string(), nullptr, b).ok());
}

}  // namespace
}  // namespace lumika
