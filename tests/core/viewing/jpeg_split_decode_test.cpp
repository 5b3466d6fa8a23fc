// A big photo is decoded in two parts on two threads: the lower part on a second decoder that
// passes over the upper part's data. The pixels, the failures and their messages must be
// those of one plain decode.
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
    {"restart markers", 2400, 1800, {.restartRows = 3}},
};

TEST(JpegSplitDecode, BigPhotosGetThePlainDecodesPixelsWholeAndInSampledRows) {
  test::TempDir dir;
  for (const test::JpegKind& p : kPhotos) {
    SCOPED_TRACE(p.name);
    const std::string bytes = makeJpeg(testPicture(p.width, p.height), p.options);
    const std::string path = dir.write("big.jpg", bytes).string();
    const Bitmap reference = referenceDecode(bytes);

    Bitmap whole;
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
    Bitmap sampled;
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
    ASSERT_TRUE(lower.start(fd, b, kFirst, {}));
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

}  // namespace
}  // namespace lumika
