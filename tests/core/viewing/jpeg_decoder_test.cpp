#include "core/viewing/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::JpegOptions;
using test::makeJpeg;
using test::referenceDecode;
using test::testPicture;

struct JpegCase {
  const char* name;
  int width, height;
  JpegOptions options;
};

TEST(JpegDecoder, EqualsLibjpegsOwnDecoding) {
  const JpegCase cases[] = {
      {"baseline 4:2:0, odd size", 37, 23, {}},
      {"4:4:4", 16, 9, {.subsample = false}},
      {"progressive", 41, 30, {.progressive = true}},
      {"grayscale", 19, 17, {.grayscale = true}},
  };
  test::TempDir dir;
  for (const JpegCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = makeJpeg(testPicture(c.width, c.height), c.options);
    const Bitmap expected = referenceDecode(bytes);
    Bitmap fromFile;
    ASSERT_TRUE(decodeJpeg(dir.write("p.jpg", bytes).string(), fromFile).ok());
    EXPECT_TRUE(fromFile.samePixels(expected));
    Bitmap fromMemory;
    ASSERT_TRUE(decodeJpegMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 fromMemory)
                    .ok());
    EXPECT_TRUE(fromMemory.samePixels(expected));
  }
}

TEST(JpegDecoder, ReusesTheBitmapsMemoryForASmallerPhoto) {
  Bitmap b;
  const std::string big = makeJpeg(testPicture(64, 48));
  const std::string small = makeJpeg(testPicture(20, 10));
  ASSERT_TRUE(
      decodeJpegMemory(reinterpret_cast<const unsigned char*>(big.data()), big.size(), b).ok());
  const uint8_t* memory = b.row(0);
  ASSERT_TRUE(
      decodeJpegMemory(reinterpret_cast<const unsigned char*>(small.data()), small.size(), b).ok());
  EXPECT_EQ(b.row(0), memory);
  EXPECT_TRUE(b.samePixels(referenceDecode(small)));
}

TEST(JpegDecoder, TruncatedOrCorruptFilesFailAndLeaveTheBitmapEmpty) {
  const std::string good = makeJpeg(testPicture(64, 64), {.quality = 95});
  const std::string cases[] = {
      good.substr(0, good.size() / 4),  // cut inside the image data
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 10),  // the last blocks missing
      makeJpeg(testPicture(64, 64), {.progressive = true}).substr(0, 700),  // cut between scans
      good.substr(0, 100),  // cut inside the headers
      std::string("\xFF\xD8\xFF\xE0 this is not a JPEG"),
      std::string(),
      "GIF89a" + good,
  };
  for (const std::string& bytes : cases) {
    Bitmap b = testPicture(8, 8);
    DecodeResult r =
        decodeJpegMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), b);
    EXPECT_FALSE(r.ok()) << bytes.size();
    EXPECT_TRUE(b.empty());
  }
  Bitmap b;
  EXPECT_FALSE(decodeJpeg("/nonexistent/x.jpg", b).ok());
}

// Records what a decode tells its observer.
struct RowLog : DecodeObserver {
  std::string sizedAs;
  std::vector<int> rows;
  // A failed photo's memory is still there when the observer is told to stop reading it.
  size_t capacityWhenAbandoned = 0;
  const Bitmap* bitmap = nullptr;
  void abandoned() override { capacityWhenAbandoned = bitmap ? bitmap->capacity() : 0; }
  void sized(const Bitmap& b) override {
    sizedAs = std::to_string(b.width()) + "x" + std::to_string(b.height());
    EXPECT_TRUE(rows.empty());
  }
  void rowsFinal(int n) override { rows.push_back(n); }
  void ended(bool) override { ADD_FAILURE() << "the decoder leaves the end to its caller"; }
};

// A file much larger than the read buffer, so that it is read in many pieces: it decodes as
// libjpeg decodes it, tells the rows as they come, and fails wherever it is cut.
TEST(JpegDecoder, LargeFileIsReadInPiecesAndItsRowsAreTold) {
  Bitmap noise(1000, 600);
  uint32_t seed = 1;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < 3 * noise.width(); ++x)
      noise.row(y)[x] = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  const std::string bytes = makeJpeg(noise, {.quality = 95});
  ASSERT_GT(bytes.size(), 600'000u);  // the buffer holds 256 KB
  test::TempDir dir;
  RowLog log;
  Bitmap b;
  ASSERT_TRUE(decodeJpeg(dir.write("big.jpg", bytes).string(), b, &log).ok());
  EXPECT_TRUE(b.samePixels(referenceDecode(bytes)));
  EXPECT_EQ(log.sizedAs, "1000x600");
  ASSERT_FALSE(log.rows.empty());
  EXPECT_TRUE(std::is_sorted(log.rows.begin(), log.rows.end()));
  EXPECT_EQ(log.rows.back(), 600);

  for (size_t cut : {size_t{300'000}, bytes.size() / 2 + 1, bytes.size() - 10}) {
    SCOPED_TRACE(cut);
    RowLog partial;
    EXPECT_FALSE(decodeJpeg(dir.write("cut.jpg", bytes.substr(0, cut)).string(), b, &partial).ok());
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(partial.rows.empty() || partial.rows.back() < 600);
  }
  // Without its end marker the complete picture decodes from a file as well.
  ASSERT_TRUE(
      decodeJpeg(dir.write("noend.jpg", bytes.substr(0, bytes.size() - 2)).string(), b).ok());
  EXPECT_TRUE(b.samePixels(referenceDecode(bytes)));
}

TEST(JpegDecoder, MissingEndMarkerAfterCompleteDataIsAccepted) {
  std::string bytes = makeJpeg(testPicture(32, 32));
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
  const Bitmap expected = referenceDecode(bytes);
  bytes.resize(bytes.size() - 2);
  Bitmap b;
  ASSERT_TRUE(
      decodeJpegMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), b).ok());
  EXPECT_TRUE(b.samePixels(expected));
}

// A real 16 x 16 file whose frame header claims another size, with a comment segment of
// padding bytes after the start-of-image marker.
std::string claimingSize(int width, int height, size_t padding = 0) {
  std::string bytes = makeJpeg(testPicture(16, 16));
  const size_t sof = bytes.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  if (padding > 0) {
    const size_t length = padding + 2;
    bytes.insert(2, std::string{'\xFF', '\xFE', static_cast<char>(length >> 8),
                                static_cast<char>(length & 0xFF)} +
                        std::string(padding, 'c'));
  }
  return bytes;
}

DecodeResult decode(const std::string& bytes, Bitmap& b, DecodeObserver* observer = nullptr) {
  if (observer) {
    test::TempDir dir;
    return decodeJpeg(dir.write("p.jpg", bytes).string(), b, observer);
  }
  return decodeJpegMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), b);
}

// A file of a few kilobytes claiming 30000 x 30000 pixels: its data cannot hold them (a bit
// at least for each of 14 million blocks), and it is refused from the headers, before any
// memory is taken for the picture, from memory and from a file, at full and reduced scale.
TEST(JpegDecoder, SizeTheDataCannotHoldIsRefusedBeforeAnyMemoryIsTaken) {
  const std::string bytes = claimingSize(30000, 30000, 3000);
  // The same with scan parameters that a sequential file ignores (found by fuzzing).
  std::string oddScan = bytes;
  const size_t sos = oddScan.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  oddScan[sos + 5 + 2 * oddScan[sos + 4]] = '\xFF';
  test::TempDir dir;
  const std::string path = dir.write("huge.jpg", bytes).string();
  JpegScaling quarter{[](int, int) { return 4; }, true};
  Bitmap fresh;
  for (const DecodeResult& r : {decode(bytes, fresh), decode(oddScan, fresh),
                                decodeJpeg(path, fresh), decodeJpeg(path, fresh, quarter)}) {
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("cannot hold"), std::string::npos) << r.error;
    EXPECT_EQ(fresh.capacity(), 0u);
  }
  // The memory of an earlier photo stays for the next one.
  Bitmap used(64, 64);
  const size_t before = used.capacity();
  EXPECT_FALSE(decode(bytes, used).ok());
  EXPECT_TRUE(used.empty());
  EXPECT_EQ(used.capacity(), before);
}

// Image data that ends early (an end marker where data should go on) stops the decode at once
// and fails, instead of a picture filled with grey; the memory taken for it is given back.
TEST(JpegDecoder, ImageDataThatEndsEarlyFails) {
  // 1000 x 1000 pixels need at least 23563 blocks, about 3 KB: the padding lets the file pass.
  const std::string bytes = claimingSize(1000, 1000, 4000);
  RowLog log;
  Bitmap b;
  log.bitmap = &b;
  const DecodeResult r = decode(bytes, b, &log);
  EXPECT_FALSE(r.ok());
  EXPECT_GT(log.capacityWhenAbandoned, 0u);
  EXPECT_EQ(log.sizedAs, "1000x1000");
  EXPECT_TRUE(log.rows.empty() || log.rows.back() < 1000);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.capacity(), 0u);
}

TEST(JpegDecoder, AbsurdSizeIsRefusedFromTheHeader) {
  // The frame header of a real file rewritten to 60000 x 60000 pixels.
  const std::string bytes = claimingSize(60000, 60000);
  Bitmap b;
  DecodeResult r =
      decodeJpegMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), b);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
}

TEST(JpegDecoder, AdobeCmykIsConvertedToRgb) {
  // Inverted ink values: 255 = no ink. Pixel 1 no ink (white), pixel 2 full black ink,
  // pixel 3 full cyan (red gone), pixel 4 half black ink.
  const std::string cmyk(
      "\xFF\xFF\xFF\xFF"
      "\xFF\xFF\xFF\x00"
      "\x00\xFF\xFF\xFF"
      "\xFF\xFF\xFF\x80",
      16);
  std::string rows;
  // One colour per 8 x 8 block, so that no edge rings inside a block.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) rows += cmyk.substr(4 * static_cast<size_t>(x / 8), 4);
  const std::string bytes = test::makeCmykJpeg(32, 8, rows);
  Bitmap b;
  ASSERT_TRUE(
      decodeJpegMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), b).ok());
  const auto near = [](Rgb a, Rgb e) {
    return std::abs(a.r - e.r) <= 4 && std::abs(a.g - e.g) <= 4 && std::abs(a.b - e.b) <= 4;
  };
  EXPECT_TRUE(near(b.pixel(3, 3), {255, 255, 255}));
  EXPECT_TRUE(near(b.pixel(11, 3), {0, 0, 0}));
  EXPECT_TRUE(near(b.pixel(19, 3), {0, 255, 255}));
  EXPECT_TRUE(near(b.pixel(27, 3), {128, 128, 128}));
}

}  // namespace
}  // namespace lumika
