#include "core/viewing/tiff_reader.h"

#include <gtest/gtest.h>

#include "support/exif_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::IfdEntry;
using test::TiffWriter;

constexpr uint16_t kShort = 3, kLong = 4;

Rgb colourAt(int x, int y) {
  return {static_cast<uint8_t>(40 * x + 1), static_cast<uint8_t>(30 * y + 2),
          static_cast<uint8_t>(7 * (x + y) + 3)};
}

// The R, G, B bytes of rows [first, first + n) of a picture of the given width.
std::string rows(int width, int first, int n) {
  std::string s;
  for (int y = first; y < first + n; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = colourAt(x, y);
      s += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    }
  return s;
}

// Value fields: one SHORT, or two SHORTs, in the file's byte order.
uint32_t short1(bool big, uint16_t v) { return big ? uint32_t{v} << 16 : v; }
uint32_t short2(bool big, uint16_t a, uint16_t b) {
  return big ? uint32_t{a} << 16 | b : a | uint32_t{b} << 16;
}

// Where data appended after a directory of n entries at 8 begins.
uint32_t dataStart(size_t n) { return static_cast<uint32_t>(8 + 2 + 12 * n + 4); }

DecodeResult read(const std::string& bytes, Bitmap& b) {
  return readUncompressedTiff(
      MemoryReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), b);
}

void expectRows(const Bitmap& b, int from, int to) {
  for (int y = from; y < to; ++y)
    for (int x = 0; x < b.width(); ++x) ASSERT_EQ(b.pixel(x, y), colourAt(x, y)) << x << "," << y;
}

TEST(TiffReader, TwoStripsWithInlineShortOffsetsInBothByteOrders) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    TiffWriter w(big);
    const uint32_t d = dataStart(5);
    // The second strip is stored first, to show that the second inline value is used.
    const std::string strip1 = rows(3, 0, 2), strip2 = rows(3, 2, 2);
    w.directory(
        {{256, kShort, 1, short1(big, 3)},
         {257, kLong, 1, 4},
         {259, kShort, 1, short1(big, 1)},
         {262, kShort, 1, short1(big, 2)},
         {273, kShort, 2,
          short2(big, static_cast<uint16_t>(d + strip2.size()), static_cast<uint16_t>(d))}});
    w.raw(strip2 + strip1);
    Bitmap b = Bitmap(50, 50);  // an earlier, larger photo
    const DecodeResult r = read(w.bytes(), b);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(b.width(), 3);
    ASSERT_EQ(b.height(), 4);
    expectRows(b, 0, 4);
  }
}

TEST(TiffReader, LongOffsetsFromAnArrayAndLeftoverRowsStayBlack) {
  // Seven rows in three strips: two rows each, the seventh is not read.
  TiffWriter w(false);
  const uint32_t d = dataStart(4);
  const uint32_t s1 = d + 12, s2 = s1 + 12, s3 = s2 + 12;  // 2 rows of 2 pixels = 12 bytes
  w.directory({{256, kLong, 1, 2}, {257, kShort, 1, 7}, {273, kLong, 3, d}, {259, kShort, 1, 1}});
  w.u32(s1);
  w.u32(s2);
  w.u32(s3);
  w.raw(rows(2, 0, 2) + rows(2, 2, 2) + rows(2, 4, 2) + rows(2, 6, 1));
  Bitmap b;
  ASSERT_TRUE(read(w.bytes(), b).ok());
  ASSERT_EQ(b.height(), 7);
  expectRows(b, 0, 6);
  EXPECT_EQ(b.pixel(0, 6), (Rgb{0, 0, 0}));
  EXPECT_EQ(b.pixel(1, 6), (Rgb{0, 0, 0}));
}

TEST(TiffReader, ShortOffsetsFromAnArray) {
  TiffWriter w(true);
  const uint32_t d = dataStart(3);
  w.directory(
      {{256, kShort, 1, short1(true, 1)}, {257, kShort, 1, short1(true, 3)}, {273, kShort, 3, d}});
  // Three SHORT offsets (6 bytes), then the strips of one pixel each, in the order 3, 1, 2.
  w.u16(static_cast<uint16_t>(d + 6 + 3));
  w.u16(static_cast<uint16_t>(d + 6 + 6));
  w.u16(static_cast<uint16_t>(d + 6));
  w.raw(rows(1, 2, 1) + rows(1, 0, 1) + rows(1, 1, 1));
  Bitmap b;
  ASSERT_TRUE(read(w.bytes(), b).ok());
  expectRows(b, 0, 3);
}

TEST(TiffReader, BadFilesFail) {
  const uint32_t d = dataStart(4);
  struct Case {
    const char* name;
    std::vector<IfdEntry> entries;
    std::string data;
  };
  const std::string pixels = rows(2, 0, 2);
  const Case cases[] = {
      {"compressed",
       {{256, kShort, 1, 2}, {257, kShort, 1, 2}, {259, kShort, 1, 5}, {273, kLong, 1, d}},
       pixels},
      {"strip past the end",
       {{256, kShort, 1, 2}, {257, kShort, 1, 2}, {259, kShort, 1, 1}, {273, kLong, 1, d + 100}},
       pixels},
      {"pixels cut short",
       {{256, kShort, 1, 2}, {257, kShort, 1, 2}, {259, kShort, 1, 1}, {273, kLong, 1, d}},
       pixels.substr(0, 11)},
      {"offset array past the end",
       {{256, kShort, 1, 2}, {257, kShort, 1, 2}, {259, kShort, 1, 1}, {273, kLong, 2, 0xFFFFFFF0}},
       pixels},
      {"no strips",
       {{256, kShort, 1, 2}, {257, kShort, 1, 2}, {259, kShort, 1, 1}, {273, kLong, 0, d}},
       pixels},
      {"zero width",
       {{256, kShort, 1, 0}, {257, kShort, 1, 2}, {259, kShort, 1, 1}, {273, kLong, 1, d}},
       pixels},
      {"absurd size",
       {{256, kLong, 1, 100000}, {257, kLong, 1, 100000}, {259, kShort, 1, 1}, {273, kLong, 1, d}},
       pixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffWriter w(false);
    w.directory(c.entries);
    w.raw(c.data);
    Bitmap b(4, 4);
    EXPECT_FALSE(read(w.bytes(), b).ok());
    EXPECT_TRUE(b.empty());
  }
  Bitmap b;
  EXPECT_FALSE(read(std::string("II*\0\x08\0\0\0\x05", 9), b).ok());  // directory cut short
  EXPECT_FALSE(readUncompressedTiff("/nonexistent/x.tif", b).ok());
}

TEST(TiffReader, MoreStripsThanRowsAndAHugeCountReadNothing) {
  // 2 rows, 4 billion strips: no strip holds a row, nothing is read, the picture is black.
  TiffWriter w(false);
  w.directory({{256, kShort, 1, 2}, {257, kShort, 1, 2}, {273, kLong, 0xFFFFFFFF, 0xFFFFFFF0}});
  Bitmap b;
  ASSERT_TRUE(read(w.bytes(), b).ok());
  ASSERT_EQ(b.width(), 2);
  EXPECT_EQ(b.pixel(1, 1), (Rgb{0, 0, 0}));
}

// As ImageMagick and many other programs write them: the pixels right after the header and the
// directory at the end, where the header's offset says.
TEST(TiffReader, FirstDirectoryIsWhereTheHeaderSays) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    TiffWriter w(big);
    w.raw(rows(3, 0, 2));
    w.setFirstDirectory(w.size());
    w.directory({{256, kShort, 1, short1(big, 3)},
                 {257, kShort, 1, short1(big, 2)},
                 {259, kShort, 1, short1(big, 1)},
                 {273, kLong, 1, 8}});
    const MemoryReader bytes(reinterpret_cast<const uint8_t*>(w.bytes().data()), w.bytes().size());
    for (TiffReading reading : {TiffReading::kEveryPixel, TiffReading::kThumbnailStep}) {
      Bitmap b;
      const DecodeResult r = readUncompressedTiff(bytes, b, reading);
      ASSERT_TRUE(r.ok()) << r.error;
      ASSERT_EQ(b.width(), 3);
      ASSERT_EQ(b.height(), 2);
      expectRows(b, 0, 2);
    }
  }
  // A header naming a directory outside the file.
  TiffWriter w(false);
  w.directory({{256, kShort, 1, 1}, {257, kShort, 1, 1}, {273, kLong, 1, 8}});
  w.setFirstDirectory(0xFFFFFFF0);
  Bitmap b;
  EXPECT_FALSE(read(w.bytes(), b).ok());
}

// A file of a few hundred bytes that claims 30000 x 30000 pixels in strips lying past its end
// fails before the picture is created; a photo's memory taken before stays for the next one,
// while memory taken for a failed file is given back.
TEST(TiffReader, StripsPastTheEndFailBeforeAnyPixelMemoryIsTaken) {
  const uint32_t d = dataStart(4);
  TiffWriter huge(false);
  huge.directory(
      {{256, kLong, 1, 30000}, {257, kLong, 1, 30000}, {259, kShort, 1, 1}, {273, kLong, 2, d}});
  huge.u32(d + 8);
  huge.u32(d + 8 + 45000u * 90000u / 2);
  huge.raw(std::string(228 - huge.size(), '\x55'));
  ASSERT_EQ(huge.size(), 228u);
  // A small picture whose second strip lies past the end.
  TiffWriter small(false);
  small.directory(
      {{256, kShort, 1, 2}, {257, kShort, 1, 4}, {259, kShort, 1, 1}, {273, kLong, 2, d}});
  small.u32(d + 8);
  small.u32(d + 1000);
  small.raw(rows(2, 0, 2));
  for (const std::string& bytes : {huge.bytes(), small.bytes()}) {
    const MemoryReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (TiffReading reading : {TiffReading::kEveryPixel, TiffReading::kThumbnailStep}) {
      Bitmap fresh;
      EXPECT_FALSE(readUncompressedTiff(reader, fresh, reading).ok());
      EXPECT_EQ(fresh.capacity(), 0u);
      Bitmap used(40, 40);
      const size_t before = used.capacity();
      EXPECT_FALSE(readUncompressedTiff(reader, used, reading).ok());
      EXPECT_TRUE(used.empty());
      EXPECT_EQ(used.capacity(), before);
    }
  }
}

TEST(TiffReader, ReadsAFileFromDisk) {
  TiffWriter w(false);
  const uint32_t d = dataStart(3);
  w.directory({{256, kShort, 1, 5}, {257, kShort, 1, 3}, {273, kLong, 1, d}});
  w.raw(rows(5, 0, 3));
  test::TempDir dir;
  Bitmap b;
  ASSERT_TRUE(readUncompressedTiff(dir.write("p.tif", w.bytes()).string(), b).ok());
  expectRows(b, 0, 3);
}

// A TIFF as scanners and image tools write it: the strips first, then the arrays the
// directory points to, then the directory, which the header names.
struct Layout {
  bool big = false;
  int width = 31, height = 23;
  int bits = 8;         // per sample
  int samples = 3;      // per pixel
  int photometric = 2;  // 2 RGB, 1 grey with black as zero, 0 grey with white as zero
  int planar = 1;       // 2: the strips of each sample apart
  int rowsPerStrip = 7;
  int stripsLeftOut = 0;  // from the end of StripOffsets
};

// Sample c of pixel (x, y): the colour of colourAt, the grey level of greyAt.
uint8_t greyAt(int x, int y) { return static_cast<uint8_t>(11 * x + 5 * y + 9); }
uint8_t sampleAt(const Layout& l, int x, int y, int c) {
  if (l.samples == 1) return greyAt(x, y);
  const Rgb colour = colourAt(x, y);
  return c == 0 ? colour.r : c == 1 ? colour.g : c == 2 ? colour.b : 0x77;
}

std::string tiffFile(const Layout& l) {
  TiffWriter w(l.big);
  const int strips = (l.height + l.rowsPerStrip - 1) / l.rowsPerStrip;
  const int planes = l.planar == 2 ? l.samples : 1;
  std::vector<uint32_t> offsets, counts;
  for (int p = 0; p < planes; ++p)
    for (int s = 0; s < strips; ++s) {
      offsets.push_back(w.size());
      for (int y = s * l.rowsPerStrip; y < std::min((s + 1) * l.rowsPerStrip, l.height); ++y)
        for (int x = 0; x < l.width; ++x)
          for (int c = 0; c < l.samples; ++c) {
            if (planes > 1 && c != p) continue;
            const uint8_t v = sampleAt(l, x, y, c);
            // 16 bits: the 8 shown above 8 that are dropped.
            if (l.bits == 16)
              w.u16(static_cast<uint16_t>(v << 8 | ((x * 37 + c) & 0xFF)));
            else
              w.raw(std::string(1, static_cast<char>(v)));
          }
      counts.push_back(w.size() - offsets.back());
    }
  const uint32_t bitsAt = w.size();
  for (int c = 0; c < l.samples; ++c) w.u16(static_cast<uint16_t>(l.bits));
  const uint32_t n = static_cast<uint32_t>(offsets.size()) - l.stripsLeftOut;
  const uint32_t offsetsAt = w.size();
  for (uint32_t o : offsets) w.u32(o);
  const uint32_t countsAt = w.size();
  for (uint32_t c : counts) w.u32(c);
  w.setFirstDirectory(w.size());
  const uint16_t bits = static_cast<uint16_t>(l.bits);
  const uint32_t bitsField = l.samples == 1   ? short1(l.big, bits)
                             : l.samples == 2 ? short2(l.big, bits, bits)
                                              : bitsAt;
  auto shortValue = [&](int v) { return short1(l.big, static_cast<uint16_t>(v)); };
  w.directory({{256, kLong, 1, static_cast<uint32_t>(l.width)},
               {257, kLong, 1, static_cast<uint32_t>(l.height)},
               {258, kShort, static_cast<uint32_t>(l.samples), bitsField},
               {259, kShort, 1, shortValue(1)},
               {262, kShort, 1, shortValue(l.photometric)},
               {273, kLong, n, n == 1 ? offsets[0] : offsetsAt},
               {277, kShort, 1, shortValue(l.samples)},
               {278, kLong, 1, static_cast<uint32_t>(l.rowsPerStrip)},
               {279, kLong, n, n == 1 ? counts[0] : countsAt},
               {284, kShort, 1, shortValue(l.planar)}});
  return w.bytes();
}

Rgb expectedAt(const Layout& l, int x, int y) {
  if (l.samples != 1) return colourAt(x, y);
  const uint8_t v = l.photometric == 0 ? static_cast<uint8_t>(255 - greyAt(x, y)) : greyAt(x, y);
  return {v, v, v};
}

// Strips of RowsPerStrip rows (the last one shorter), 8 or 16 bits a sample, the samples
// together or apart, in both byte orders: every pixel as written, the 16-bit samples taken
// down to their upper 8 bits. The first case is ImageMagick's uncompressed true-colour scan:
// 1200 x 900 in four strips of 288 rows.
TEST(TiffReader, ReadsEveryStripLayoutOfEightAndSixteenBitSamples) {
  struct Case {
    const char* what;
    Layout layout;
  };
  const Case cases[] = {
      {"1200 x 900, strips of 288 rows", {.width = 1200, .height = 900, .rowsPerStrip = 288}},
      {"big-endian", {.big = true}},
      {"one strip, RowsPerStrip beyond the height", {.rowsPerStrip = 1000}},
      {"16 bits", {.bits = 16}},
      {"16 bits, big-endian", {.big = true, .bits = 16}},
      {"samples apart", {.planar = 2}},
      {"16-bit samples apart, big-endian", {.big = true, .bits = 16, .planar = 2}},
      {"RGB with alpha", {.samples = 4, .rowsPerStrip = 5}},
      {"grey of 16 bits", {.bits = 16, .samples = 1, .photometric = 1}},
      {"grey with white as zero", {.samples = 1, .photometric = 0, .rowsPerStrip = 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout& l = c.layout;
    Bitmap b(5, 5);
    const DecodeResult r = read(tiffFile(l), b);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(b.width(), l.width);
    ASSERT_EQ(b.height(), l.height);
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x)
        ASSERT_EQ(b.pixel(x, y), expectedAt(l, x, y)) << x << "," << y;
  }
}

// The thumbnails' pixel step (2 for 330 x 170) counts rows from the top of each strip.
TEST(TiffReader, ThumbnailStepReadsEachStripFromItsFirstRow) {
  const Layout l{.width = 330, .height = 170, .bits = 16, .rowsPerStrip = 5};
  const std::string bytes = tiffFile(l);
  Bitmap b;
  const DecodeResult r = readUncompressedTiff(
      MemoryReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), b,
      TiffReading::kThumbnailStep);
  ASSERT_TRUE(r.ok()) << r.error;
  for (int y = 0; y < l.height; ++y) {
    const int inStrip = y % 5;
    const int readRow = y - inStrip % 2;
    for (int x = 0; x < l.width; ++x)
      ASSERT_EQ(b.pixel(x, y), colourAt(x - x % 2, readRow)) << x << "," << y;
  }
}

// What the reader cannot show is refused with the load error, never shown as misread bytes.
TEST(TiffReader, RefusesSampleSizesAndColourFormatsItCannotShow) {
  struct Case {
    const char* what;
    Layout layout;
  };
  const Case cases[] = {
      {"12 bits", {.bits = 12}},
      {"1 bit", {.bits = 1, .samples = 1, .photometric = 1}},
      {"a palette", {.samples = 1, .photometric = 3}},
      {"CMYK", {.samples = 4, .photometric = 5}},
      {"YCbCr", {.photometric = 6}},
      {"RGB of two samples", {.samples = 2}},
      {"an unknown arrangement of the samples", {.planar = 3}},
      {"fewer strips than RowsPerStrip asks for", {.stripsLeftOut = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap b(5, 5);
    EXPECT_FALSE(read(tiffFile(c.layout), b).ok());
    EXPECT_TRUE(b.empty());
  }
}

}  // namespace
}  // namespace lumika
