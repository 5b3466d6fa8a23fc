/*
 * Tests ReadLmkEdits, which reads a fourteen-line text file of saved edits into a DisplayedPhoto
 * and, when given, an LmkZoom for a 640-pixel view. lmkText and lines build the files, varying
 * eight lines between a fixed first line and five fixed last ones; each case is written to a
 * temporary directory as a_jpg.lmk and read back. Good files must give the comment as UTF-8, the
 * rotation, zoom centre and a clamped magnification, and must render; bad files must fail with an
 * error text and leave the photo as it was.
 */
#include "core/viewing/lmk_edits.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "core/viewing/render_photo.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

// The fourteen lines of a Lumika-format file, joined with the given line end.
std::string lmkText(std::vector<std::string> lines, const std::string& end = "\r\n") {
  // Every line gets the end, the last one included, so the fourteenth line is terminated too.
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

std::vector<std::string> lines(const std::string& comment, const std::string& rotation,
                               const std::string& zoomed, const std::string& factor,
                               const std::string& cx, const std::string& cy,
                               const std::string& brightness, const std::string& contrast) {
  // The last five lines are fixed; the first three of them come back as sharpness 4, effect 2 and
  // comment style 1 in the first test.
  return {"100", comment, rotation, zoomed, factor, cx, cy, brightness, contrast, "4", "2", "1",
          "0",   "0"};
}

TEST(ReadLmkEdits, FillsTheDisplayedPhotoAndTheMagnification) {
  test::TempDir dir;
  Bitmap source(640, 480);
  struct Case {
    const char* what;
    std::string bytes;
    uint8_t rotation;
    bool zoomed;
    int magnification, cx, cy;
  };
  // The comment goes into the file as CP932 bytes, and the reader must hand it back as the UTF-8
  // text "夏の海".
  const std::string sea = *utf8ToCp932("夏の海");
  // With rotation 1 the first two cases expect 267 for factor 2, not the 200 of the unrotated case
  // below; 267 equals 200 × 640 / 480 rounded. Negative centres such as -5, -7 are kept, while x
  // 5000 moves both coordinates to the middle, y 480 included.
  const Case cases[] = {
      {"CR LF", lmkText(lines(sea, "1", "1", "2", "100", "200", "10", "300")), 1, true, 267, 100,
       200},
      {"LF alone reads the same", lmkText(lines(sea, "1", "1", "2", "100", "200", "10", "300"), "\n"),
       1, true, 267, 100, 200},
      // 640 wide in a 640 view: factor 6 is 600 %, shown at 400; factor 10 at 800.
      {"600 % becomes 400 %", lmkText(lines(sea, "0", "1", "6", "1", "1", "0", "256")), 0, true,
       400, 1, 1},
      {"1000 % becomes 800 %", lmkText(lines(sea, "0", "1", "10", "1", "1", "0", "256")), 0, true,
       800, 1, 1},
      {"a centre beyond the photo moves to its middle",
       lmkText(lines(sea, "0", "1", "2", "5000", "480", "0", "256")), 0, true, 200, 320, 240},
      {"a huge factor is capped at 80 view pixels",
       lmkText(lines(sea, "2", "1", "1e300", "-5", "-7", "99999", "0")), 2, true, 13, -5, -7},
      {"a negative factor too", lmkText(lines(sea, "0", "1", "-3", "0", "0", "-99999", "0")), 0,
       true, 13, 0, 0},
  };
  for (const Case& c : cases) {
    dir.write("a_jpg.lmk", c.bytes);
    DisplayedPhoto photo;
    photo.fileName = "a_jpg.lmk";
    LmkZoom zoom;
    std::string error;
    ASSERT_TRUE(ReadLmkEdits((dir.path() / "a_jpg.lmk").string(), source, 640, photo, &zoom,
                             &error))
        << c.what << ": " << error;
    EXPECT_EQ(photo.comment, "夏の海") << c.what;
    EXPECT_EQ(photo.rotation, c.rotation) << c.what;
    EXPECT_EQ(photo.zoomed, c.zoomed) << c.what;
    EXPECT_EQ(zoom.magnification, c.magnification) << c.what;
    EXPECT_EQ(photo.zoomCentreX, c.cx) << c.what;
    EXPECT_EQ(photo.zoomCentreY, c.cy) << c.what;
    EXPECT_EQ(photo.sharpness, 4);
    EXPECT_EQ(photo.effect, 2);
    EXPECT_EQ(photo.commentStyle, 1);
    // Whatever the numbers, the photo renders.
    Bitmap target(640, 480);
    Bitmap buffer;
    RenderInput in{source, photo, 640, 480, 0, 0, false, 0, 0};
    // Only that rendering returns is checked, for every case including the clamped extremes; no
    // pixel is compared.
    RenderPhoto(in, target, buffer);
  }
}

TEST(ReadLmkEdits, BadFilesFailAndLeaveThePhotoAlone) {
  test::TempDir dir;
  // A valid file; each case below breaks one thing in it.
  std::vector<std::string> good = lines("c", "0", "0", "1", "0", "0", "0", "256");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"eleven lines", lmkText({good.begin(), good.begin() + 11})},
      {"empty file", ""},
      {"a 10 MB file", std::string(10u << 20, '1')},
  };
  for (int line = 6; line <= 12; ++line) {
    std::vector<std::string> bad = good;
    bad[static_cast<size_t>(line - 1)] = line % 2 ? "1.5" : "abc";
    cases.push_back({"no integer on line " + std::to_string(line), lmkText(bad)});
  }
  std::vector<std::string> overflow = good;
  // Index 7 is the eighth line, the brightness.
  overflow[7] = "99999999999999999999";
  cases.push_back({"a number beyond int", lmkText(overflow)});
  Bitmap source(64, 48);
  for (const auto& [what, bytes] : cases) {
    dir.write("a_jpg.lmk", bytes);
    DisplayedPhoto photo;
    photo.fileName = "a_jpg.lmk";
    // Rotation 1 differs from the 0 in the file, so a failed read that had written the rotation
    // would show.
    photo.rotation = 1;
    const DisplayedPhoto before = photo;
    std::string error;
    EXPECT_FALSE(ReadLmkEdits((dir.path() / "a_jpg.lmk").string(), source, 640, photo, nullptr,
                              &error))
        << what;
    EXPECT_FALSE(error.empty()) << what;
    EXPECT_EQ(photo.rotation, before.rotation) << what;
    EXPECT_EQ(photo.contrast, before.contrast) << what;
  }
}

TEST(ReadLmkEdits, LongCommentIsCutBeforeAHalfCharacter) {
  test::TempDir dir;
  // 127 double-byte characters and one more: 256 bytes, cut to 254 rather than 255.
  std::string comment;
  for (int i = 0; i < 128; ++i) comment += "海";
  dir.write("a_jpg.lmk",
            lmkText(lines(*utf8ToCp932(comment), "0", "0", "1", "0", "0", "0", "256")));
  DisplayedPhoto photo;
  // Both the zoom and the error outputs may be null.
  ASSERT_TRUE(ReadLmkEdits((dir.path() / "a_jpg.lmk").string(), Bitmap(8, 8), 640, photo,
                           nullptr, nullptr));
  // The result is converted back to CP932 so that the length is counted in the file's bytes.
  EXPECT_EQ(utf8ToCp932(photo.comment)->size(), 254u);
}

}  // namespace
}  // namespace lumika
