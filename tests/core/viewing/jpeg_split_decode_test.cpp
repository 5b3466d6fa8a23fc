// A big photo is decoded in two parts on two threads: the lower part on a second decoder that
// starts at a restart marker, or in a file without them passes over the upper part's data.
// The pixels, the failures and their messages must be those of one plain decode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/viewing/jpeg_decoder.h"
#include "core/viewing/jpeg_lower_part.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::JpegOptions;
using test::makeJpeg;
using test::referenceDecode;
using test::testPicture;

// Records what a decode tells its observer.
class RowsSeen : public DecodeObserver {
 public:
  void sized(const Bitmap&) override {}
  void rowsFinal(int rows) override { seen.push_back(rows); }
  void ended(bool) override {}
  std::vector<int> seen;
};

bool rowsEqual(const Bitmap& a, const Bitmap& b, int y) {
  return std::equal(a.row(y), a.row(y) + 3 * a.width(), b.row(y));
}

const test::JpegKind kPhotos[] = {
    {"4:2:0, odd size", 2311, 1733, {}},
    {"4:4:4", 2048, 2048, {.subsample = false}},
    {"greyscale", 2000, 2100, {.grayscale = true}},
    // Restart markers: the lower part starts at one (the rows next to the split need the rows
    // across it for the chroma's upsampling).
    {"restart markers every 3 MCU rows", 2400, 1800, {.restartRows = 3}},
    {"4:2:0, odd size, a restart marker every MCU row", 2311, 1733, {.restartRows = 1}},
    {"4:2:2, a restart marker every MCU row", 2310, 1900, {.restartRows = 1, .lumaH = 2, .lumaV = 1}},
    {"4:4:0, a restart marker every MCU row", 2310, 1900, {.restartRows = 1, .lumaH = 1, .lumaV = 2}},
    {"4:4:4, restart markers", 2048, 2048, {.subsample = false, .restartRows = 2}},
    {"greyscale, restart markers", 2000, 2100, {.grayscale = true, .restartRows = 1}},
    // 145 MCUs a row, 29 to an interval: every fifth interval begins a row.
    {"restart markers inside rows", 2320, 1900, {.restartMcus = 29}},
    // 3 MCUs to an interval and 145 to a row: a row begins an interval every 3 rows.
    {"restart intervals across rows", 2320, 1900, {.restartMcus = 3}},
};

TEST(JpegSplitDecode, BigPhotosGetThePlainDecodesPixelsWholeAndInSampledRows) {
  test::TempDir dir;
  for (const test::JpegKind& p : kPhotos) {
    SCOPED_TRACE(p.name);
    const std::string bytes = makeJpeg(testPicture(p.width, p.height), p.options);
    const std::string path = dir.write("big.jpg", bytes).string();
    const Bitmap reference = referenceDecode(bytes);

    // A bitmap whose memory is fresh is not split while its pages are faulted in: each decode
    // goes into memory that a decode of the photo has used before.
    Bitmap whole;
    ASSERT_TRUE(decodeJpeg(path, whole).ok());
    RowsSeen observer;
    ASSERT_TRUE(decodeJpeg(path, whole, &observer).ok());
    EXPECT_TRUE(whole.samePixels(reference));
    // The observer saw the rows finished in order, up to the last.
    ASSERT_FALSE(observer.seen.empty());
    EXPECT_TRUE(std::is_sorted(observer.seen.begin(), observer.seen.end()));
    EXPECT_EQ(observer.seen.back(), p.height);

    // One row in seven, as a small fast view samples them.
    RowRequest request([](int, int height) {
      std::vector<int> rows;
      for (int y = 3; y < height; y += 7) rows.push_back(y);
      return std::optional(rows);
    });
    Bitmap sampled = testPicture(p.width, p.height);
    ASSERT_TRUE(decodeJpeg(path, sampled, request).ok());
    ASSERT_TRUE(request.partial());
    ASSERT_EQ(request.rows.back(), p.height - 1);
    for (const int y : request.rows) {
      ASSERT_TRUE(rowsEqual(sampled, reference, y)) << "row " << y;
    }
  }
}

// Damage in either part fails the decode with the plain decode's message (the decode from
// memory is never split); a file without its end marker still decodes.
TEST(JpegSplitDecode, DamageInEitherPartFailsAsThePlainDecodeFails) {
  test::TempDir dir;
  const std::string good = makeJpeg(testPicture(2311, 1733));
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string garbled = good;
  std::fill_n(garbled.begin() + static_cast<long>(good.size() * 88 / 100), 64, '\x5A');
  const Damage damages[] = {
      {"cut in the upper part", good.substr(0, good.size() / 2)},
      {"cut in the lower part", good.substr(0, good.size() * 9 / 10)},
      {"garbled in the lower part", garbled},
      {"no end marker", good.substr(0, good.size() - 2)},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Bitmap plain, split;
    const DecodeResult expected = decodeJpegMemory(
        reinterpret_cast<const unsigned char*>(d.bytes.data()), d.bytes.size(), plain);
    const DecodeResult got = decodeJpeg(dir.write("d.jpg", d.bytes).string(), split);
    EXPECT_EQ(got.ok(), expected.ok());
    EXPECT_EQ(got.error, expected.error);
    EXPECT_EQ(split.empty(), !expected.ok());
    if (expected.ok()) {
      EXPECT_TRUE(split.samePixels(plain));
    }
  }
}

// The second decoder on its own: left to run, it makes exactly the rows from its first on;
// withdrawn before it is done passing over the rows above, it writes none.
TEST(JpegSplitDecode, TheLowerPartMakesItsRowsOrWritesNoneWhenWithdrawn) {
  test::TempDir dir;
  const std::string bytes = makeJpeg(testPicture(2311, 1733));
  const Bitmap reference = referenceDecode(bytes);
  const std::string path = dir.write("big.jpg", bytes).string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  constexpr int kFirst = 1200;
  for (const bool withdraw : {false, true}) {
    SCOPED_TRACE(withdraw);
    Bitmap b;
    ASSERT_TRUE(b.resize(reference.width(), reference.height()));
    b.fill({1, 2, 3});
    const Bitmap untouched = b;
    JpegLowerPart lower;
    ASSERT_TRUE(lower.start(fd, b, {kFirst, 0}, {}));
    // It cannot have passed over more rows than the photo has.
    EXPECT_FALSE(lower.keepsUp(b.height() + JpegLowerPart::kPassStep + 1));
    const bool handedOver = withdraw ? lower.handOver() : true;
    std::string why;
    ASSERT_TRUE(lower.finish(why)) << why;
    EXPECT_EQ(lower.madeRows(), handedOver);
    for (int y = 0; y < b.height(); ++y) {
      const Bitmap& expected = handedOver && y >= kFirst ? reference : untouched;
      ASSERT_TRUE(rowsEqual(b, expected, y)) << "row " << y;
    }
  }
  ::close(fd);
}

// The second decoder in chunks on its own, the caller taking chunks as far as a row: the
// second decoder makes every row below the caller's limit (the row where its first chunk
// begins is the caller's), the pixels of one plain decode, the markers renumbered whatever
// interval a chunk starts with. Told of markers a file does not have, it takes no chunk and
// the caller may read every row.
TEST(JpegSplitDecode, ChunksFromRestartMarkersMakeTheRowsTheCallerLeaves) {
  test::TempDir dir;
  // 4:2:0, a marker after every row of 16 pixels.
  const std::string marked = makeJpeg(testPicture(2311, 1733), {.restartRows = 1});
  const std::string unmarked = makeJpeg(testPicture(2311, 1733));
  const Bitmap reference = referenceDecode(marked);
  struct Case {
    const char* what;
    const std::string& bytes;
    int interval;   // the intervals to a chunk (and rows of MCUs: a marker every row)
    int callerRow;  // the caller takes chunks up to this row
  };
  const Case cases[] = {
      {"chunks of 13 intervals (markers renumbered)", marked, 13, 0},
      {"chunks of 16 intervals (numbers as they are)", marked, 16, 0},
      {"the caller takes chunks to the middle", marked, 13, 900},
      {"the caller takes every chunk", marked, 13, 1732},
      {"a file without markers", unmarked, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.write("r.jpg", c.bytes).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    Bitmap b;
    ASSERT_TRUE(b.resize(reference.width(), reference.height()));
    b.fill({1, 2, 3});
    const Bitmap untouched = b;
    JpegLowerPart lower;
    const JpegLowerPart::Split split{16 * c.interval, c.interval, 16};
    ASSERT_TRUE(lower.start(fd, b, split, {}));
    int limit = split.upperEnd();
    if (c.callerRow >= limit) limit = lower.claimRows(c.callerRow);
    EXPECT_TRUE(lower.handOver());
    std::string why;
    ASSERT_TRUE(lower.finish(why)) << why;
    if (&c.bytes == &unmarked) {
      EXPECT_FALSE(lower.madeRows());
      // Nothing was taken: the caller may take every chunk now.
      EXPECT_EQ(lower.claimRows(b.height() - 1), b.height());
    }
    const bool made = lower.madeRows();
    EXPECT_EQ(made, &c.bytes == &marked && limit < b.height());
    for (int y = 0; y < b.height(); ++y) {
      const Bitmap& expected = made && y >= limit ? reference : untouched;
      ASSERT_TRUE(rowsEqual(b, expected, y)) << "row " << y << ", the caller's limit " << limit;
    }
    ::close(fd);
  }
}

}  // namespace
}  // namespace lumika
