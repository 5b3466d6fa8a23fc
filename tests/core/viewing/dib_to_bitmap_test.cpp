/*
 * Tests checkDib, which validates a header, colour table and pixel block and yields a DibLayout,
 * and dibToBitmap, which turns that layout into a top-down RGB Bitmap. The Dib helper copies a
 * 40-byte SpiBitmapInfoHeader and its table entries into `info`, and appends rows padded to 4
 * bytes into `bits`. convert runs the check and then the conversion, failing the test at whichever
 * step refuses. Cases cover indexed and direct depths, bit-field masks, row order, and blocks that
 * must be refused.
 */
#include "core/viewing/dib_to_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lumika {
namespace {

// A DIB made by hand: header, colour table (or masks) and rows as given, padded to 4 bytes.
struct Dib {
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;

  Dib(int w, int h, uint16_t bitCount, std::vector<uint32_t> table = {}, uint32_t clrUsed = 0,
      uint32_t compression = kSpiBiRgb) {
    SpiBitmapInfoHeader hdr{};
    hdr.biSize = 40;
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biPlanes = 1;
    hdr.biBitCount = bitCount;
    hdr.biCompression = compression;
    hdr.biClrUsed = clrUsed;
    info.resize(40 + 4 * table.size());
    std::memcpy(info.data(), &hdr, 40);
    // Entries are copied as native 32-bit words, so on a little-endian host 0x00FF0000 lands as
    // the bytes B = 0, G = 0, R = 255, 0.
    if (!table.empty()) std::memcpy(info.data() + 40, table.data(), 4 * table.size());
  }
  // Rows in memory order, each padded to its stride.
  void rows(const std::vector<std::vector<uint8_t>>& rows) {
    for (auto r : rows) {
      // Rounds each row up to a multiple of 4: 2 bytes become 4 and 6 become 8.
      r.resize((r.size() + 3) / 4 * 4, 0);
      bits.insert(bits.end(), r.begin(), r.end());
    }
  }
  std::optional<DibLayout> check() const {
    return checkDib(info.data(), info.size(), bits.data(), bits.size());
  }
};

// Returns an empty Bitmap when the check refuses, so later pixel checks fail too.
Bitmap convert(const Dib& d) {
  const auto layout = d.check();
  EXPECT_TRUE(layout.has_value());
  Bitmap b;
  if (layout) {
    EXPECT_TRUE(dibToBitmap(*layout, b));
  }
  return b;
}

// BGR0 colour-table entries.
constexpr uint32_t kRed = 0x00FF0000, kGreen = 0x0000FF00, kBlue = 0x000000FF, kWhite = 0xFFFFFF;

TEST(DibToBitmap, IndexedDepthsWithTheirColourTables) {
  {
    Dib d(10, 1, 1, {0, kWhite});
    // Bits are read from the most significant one: the first byte marks pixels 0 and 2, and bit 6
    // of the second byte is pixel 9.
    d.rows({{0b10100000, 0b01000000}});  // pixels 0, 2 and 9 are white
    const Bitmap b = convert(d);
    EXPECT_EQ(b.pixel(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(b.pixel(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(b.pixel(9, 0), (Rgb{255, 255, 255}));
  }
  {
    // Four bits, three colours used: index 5 lies past the table and shows black.
    Dib d(3, 1, 4, {kRed, kGreen, kBlue}, 3);
    // 0x12 gives index 1 (green) and index 2 (blue); 0x50 gives index 5, past the three colours in
    // use, so pixel 2 is black.
    d.rows({{0x12, 0x50}});
    const Bitmap b = convert(d);
    EXPECT_EQ(b.pixel(0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(b.pixel(1, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(b.pixel(2, 0), (Rgb{0, 0, 0}));
  }
  {
    std::vector<uint32_t> grey(256);
    // Entry i is i * 0x010101, so index 10 is (10, 10, 10).
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101;
    Dib d(2, 2, 8, grey);
    d.rows({{10, 20}, {30, 40}});  // bottom-up: the second row in memory is the top one
    const Bitmap b = convert(d);
    // The top-left pixel comes from the second row in memory, and (1, 1) from the first row's
    // second byte.
    EXPECT_EQ(b.pixel(0, 0), (Rgb{30, 30, 30}));
    EXPECT_EQ(b.pixel(1, 1), (Rgb{20, 20, 20}));
  }
}

TEST(DibToBitmap, DirectColourDepths) {
  {
    Dib d(2, 1, 16);  // 5-5-5
    // Each pixel is little-endian: 0x7C00 is full red and 0x001F full blue, and both read as 255
    // here.
    d.rows({{0x00, 0x7C, 0x1F, 0x00}});
    const Bitmap b = convert(d);
    EXPECT_EQ(b.pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(b.pixel(1, 0), (Rgb{0, 0, 255}));
  }
  {
    // With bit fields the three masks sit where the colour table would be.
    Dib d(1, 1, 16, {0xF800, 0x07E0, 0x001F}, 0, kSpiBiBitfields);  // 5-6-5
    d.rows({{0xE0, 0x07}});
    EXPECT_EQ(convert(d).pixel(0, 0), (Rgb{0, 255, 0}));
  }
  {
    Dib d(2, -2, 24);  // top-down
    d.rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    const Bitmap b = convert(d);
    // Each pixel is stored B, G, R, so the bytes 1, 2, 3 read as (3, 2, 1).
    EXPECT_EQ(b.pixel(0, 0), (Rgb{3, 2, 1}));
    EXPECT_EQ(b.pixel(1, 1), (Rgb{12, 11, 10}));
  }
  {
    Dib d(1, 1, 32);  // the fourth byte is ignored
    d.rows({{1, 2, 3, 200}});
    EXPECT_EQ(convert(d).pixel(0, 0), (Rgb{3, 2, 1}));
  }
}

TEST(CheckDib, RefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    Dib dib;
  };
  std::vector<Case> cases;
  auto with = [&](const char* what, Dib d, std::vector<std::vector<uint8_t>> rows) {
    d.rows(rows);
    cases.push_back({what, d});
  };
  with("zero width", Dib(0, 1, 24), {{0, 0, 0}});
  // A 1-bit picture needs two entries, and only one is given.
  with("two colours need a table of two", Dib(1, 1, 1, {kWhite}), {{0}});
  with("257 colours", Dib(1, 1, 8, std::vector<uint32_t>(257), 257), {{0}});
  // Two colours in use, but the info block holds only the 40-byte header.
  with("24 bits with a table too long for its block", Dib(1, 1, 24, {}, 2), {{0, 0, 0}});
  // Two 6-byte rows pad to 16 bytes, and only 8 are given.
  with("a row short", Dib(2, 2, 24), {{0, 0, 0, 0, 0, 0}});
  with("bit fields without masks", Dib(1, 1, 32, {}, 0, kSpiBiBitfields), {{0, 0, 0, 0}});
  with("bit fields on 24 bits", Dib(1, 1, 24, {1, 2, 3}, 0, kSpiBiBitfields), {{0, 0, 0}});
  // 30000 x 30001 is 900,030,000 pixels, just over the limit, so it must be refused without any
  // rows.
  with("over 900 Mpixels", Dib(30000, 30001, 1, {0, 0}), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.dib.check().has_value());
  }
}

}  // namespace
}  // namespace lumika
