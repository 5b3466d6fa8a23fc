/*
 * Tests reading the Lumika-format sidecar file and the values derived from it: the sharpness a
 * thumbnail uses and the zoom a view shows. Test files start from kFull, a header line and eleven
 * values followed by two blank lines. lmkText encodes them to CP932, with() edits one line, and
 * firstLines() cuts the file short. Each case writes its bytes to the same path in a TempDir and
 * reads them back for either the view or a thumbnail.
 */
#include "core/library/lmk_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::TempDir;

// The bytes of a Lumika-format file (CP932) of the given lines, each with the given end.
std::string lmkText(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& l : lines) text += l + end;
  return utf8ToCp932(text).value();
}

// Strips every trailing CR and LF, giving a last line with no end, which the reader must still
// accept.
std::string withoutLastEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

const std::vector<std::string> kFull = {"Lumika", "浜辺で", "255", "1", "2.5", "100", "80",
                                        "-10",    "300",    "3",   "2", "1",   "",    ""};

std::vector<std::string> with(std::vector<std::string> lines, size_t line, std::string text) {
  lines[line - 1] = std::move(text);
  return lines;
}

// Keeps the first n lines of kFull, so n may be at most 14.
std::vector<std::string> firstLines(size_t n) {
  return std::vector<std::string>(kFull.begin(), kFull.begin() + n);
}

TEST(LmkFile, ReadsEveryLineOrSaysWhyNot) {
  const LmkFile full{.comment = "浜辺で",
                     .rotation = 255,
                     .zoomed = true,
                     .magnificationFactor = 2.5,
                     .zoomCentreX = 100,
                     .zoomCentreY = 80,
                     .brightness = -10,
                     .contrast = 300,
                     .sharpness = 3,
                     .effect = 2,
                     .commentStyle = 1};
  LmkFile upToSharpness = full;  // the thumbnail passes over lines 11 and 12
  upToSharpness.effect = 0;
  upToSharpness.commentStyle = 0;
  LmkFile notZoomed = full;
  notZoomed.zoomed = false;
  notZoomed.magnificationFactor = 1;

  // file is empty where reading must fail. error is then a fragment expected in the failure text,
  // which must also name the file's path.
  struct Case {
    const char* what;
    std::string bytes;
    LmkUse use;
    std::optional<LmkFile> file;
    std::string error;  // a part of the failure text
  } cases[] = {
      {"CR LF", lmkText(kFull), LmkUse::kView, full, ""},
      {"LF alone", lmkText(kFull, "\n"), LmkUse::kView, full, ""},
      {"no end on the last line", withoutLastEnd(lmkText(firstLines(12))), LmkUse::kView, full, ""},
      {"thumbnail", lmkText(kFull), LmkUse::kThumbnail, upToSharpness, ""},
      {"ten lines are a thumbnail", lmkText(firstLines(10)), LmkUse::kThumbnail, upToSharpness, ""},
      {"ten lines are no view", lmkText(firstLines(10)), LmkUse::kView, {}, "with 10 lines"},
      {"nine lines", lmkText(firstLines(9), "\n"), LmkUse::kThumbnail, {}, "with 9 lines"},
      {"empty file", "", LmkUse::kThumbnail, {}, "with 0 lines"},
      {"rotation no number", lmkText(with(kFull, 3, "right")), LmkUse::kThumbnail, {}, "line 3"},
      {"centre no number", lmkText(with(kFull, 6, "12px")), LmkUse::kView, {}, "line 6"},
      {"sharpness no number", lmkText(with(kFull, 10, "")), LmkUse::kThumbnail, {}, "line 10"},
      {"effect for the view only", lmkText(with(kFull, 11, "x")), LmkUse::kThumbnail, upToSharpness,
       ""},
      {"effect no number", lmkText(with(kFull, 11, "x")), LmkUse::kView, {}, "line 11"},
      {"style no number", lmkText(with(kFull, 12, "1.5")), LmkUse::kView, {}, "line 12"},
      {"zoomed needs its factor", lmkText(with(kFull, 5, "2,5")), LmkUse::kThumbnail, {}, "line 5"},
      {"a factor unused when not zoomed", lmkText(with(with(kFull, 4, "0"), 5, "-")), LmkUse::kView,
       notZoomed, ""},
      {"blanks and a plus sign", lmkText(with(with(kFull, 3, " +255 "), 6, "\t100")), LmkUse::kView,
       full, ""},
  };
  TempDir dir;
  // Each case overwrites the same file name, so it reads only its own bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.write("p_jpg.lmk", c.bytes).string();
    // A thumbnail read needs 10 lines, through sharpness; a view read needs 12. Lines a use does
    // not need are not parsed, so a bad effect value fails only a view read.
    const LmkRead read = readLmkFile(path, c.use);
    EXPECT_EQ(read.file, c.file);
    // On success the whole struct must match. On failure, no file may come back, and the message
    // must hold both the reason and the path.
    if (c.file) {
      EXPECT_TRUE(read.ok());
    } else {
      EXPECT_FALSE(read.ok());
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
      EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    }
  }
  // A file that does not exist fails with some message, whose wording is not pinned.
  const LmkRead missing = readLmkFile(dir.str() + "/gone_jpg.lmk", LmkUse::kView);
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.error.empty());
}

// The cut is made on the CP932 bytes, at most 255 of them, and the result is compared in UTF-8, so
// the kept UTF-8 length can differ from 255.
TEST(LmkFile, CommentKeepsTo255BytesOfTheFileWithoutSplittingACharacter) {
  TempDir dir;
  const auto commentOf = [&](const std::string& line) {
    const std::string path = dir.write("c_jpg.lmk", lmkText(with(kFull, 2, line))).string();
    return readLmkFile(path, LmkUse::kView).file.value_or(LmkFile()).comment;
  };
  // ASCII letters take one byte in both encodings, so 300 become 255.
  EXPECT_EQ(commentOf(std::string(300, 'a')), std::string(255, 'a'));
  // あ is two bytes in the file: 127 of them fit, the 128th would end at byte 256.
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += "あ";
  // Each あ is three UTF-8 bytes, so 127 of them are 381 bytes of the expected string.
  EXPECT_EQ(commentOf(kana), kana.substr(0, 127 * 3));
  // A leading one-byte "a" plus 127 two-byte kana is exactly 255 bytes, so the same 127 kana still
  // fit.
  EXPECT_EQ(commentOf("a" + kana), "a" + kana.substr(0, 127 * 3));
}

TEST(LmkFile, ThumbnailTakesLevelsOneToSevenAsEightAndZeroAsTheGlobalLevel) {
  const struct {
    int level, global, expected;
  } cases[] = {{0, 12, 12}, {0, 4, 4}, {1, 12, 8}, {7, 12, 8}, {8, 12, 8}, {16, 12, 16}};
  // Level 0 takes the global level, 1 to 7 are raised to 8, and 8 and above pass through, as 16
  // shows.
  for (const auto& c : cases) {
    LmkFile f;
    f.sharpness = c.level;
    EXPECT_EQ(thumbnailSharpness(f, c.global), c.expected) << c.level;
  }
}

// scale is photo pixels per shown pixel, and magnification is its percentage inverse. A 1600-wide
// photo at factor 2 on an 800-wide view is shown 1600 wide: scale 1.0, 100 %. Higher
// magnifications drop to a lower step: 600 to 400, 1000 to 800, 2000 to 1600. When the zoomed
// image would pass 50,000,000 pixels, as 12000 × 8000 does at factor 15, the photo is shown 80
// pixels wide instead: 3000 / 80 = 37.5, about 3 %.
TEST(LmkFile, ViewMagnificationKeepsToItsStepsAndItsPixelLimit) {
  const struct {
    const char* what;
    int width, height;
    uint8_t rotation;
    double factor;
    int viewWidth;
    double scale;
    int magnification;
  } cases[] = {
      {"twice the view of a photo twice as wide", 1600, 1200, 0, 2, 800, 1.0, 100},
      {"600 % is shown at 400 %", 800, 600, 0, 6, 800, 0.25, 400},
      {"1000 % is shown at 800 %", 800, 600, 0, 10, 800, 0.125, 800},
      {"800 % stays", 800, 600, 0, 8, 800, 0.125, 800},
      {"2000 % is shown at 1600 %", 400, 300, 0, 10, 800, 0.0625, 1600},
      {"turned photos swap width and height", 1200, 1600, 1, 2, 800, 1.0, 100},
      {"over 50,000,000 pixels: 80 view pixels wide", 3000, 2000, 0, 15, 800, 37.5, 3},
      {"a factor of zero is treated alike", 3000, 2000, 0, 0, 800, 37.5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LmkFile f;
    f.zoomed = true;
    f.rotation = c.rotation;
    f.magnificationFactor = c.factor;
    const LmkZoom zoom = lmkZoom(f, c.width, c.height, c.viewWidth);
    EXPECT_DOUBLE_EQ(zoom.scale, c.scale);
    EXPECT_EQ(zoom.magnification, c.magnification);
  }
}

// Only a coordinate at or beyond the shown size is replaced by half that size: 1600 becomes 800,
// and 5000 becomes 600. 1199 lies inside and stays, and -1 is kept as it is.
TEST(LmkFile, ViewZoomCentreBeyondThePhotoMovesToItsMiddle) {
  LmkFile f;
  f.zoomed = true;
  f.magnificationFactor = 2;
  f.rotation = 255;  // the 1200x1600 photo is shown 1600 wide and 1200 high
  f.zoomCentreX = 1600;
  f.zoomCentreY = 1199;
  LmkZoom zoom = lmkZoom(f, 1200, 1600, 800);
  EXPECT_EQ(zoom.centreX, 800);
  EXPECT_EQ(zoom.centreY, 1199);
  f.zoomCentreX = -1;
  f.zoomCentreY = 5000;
  zoom = lmkZoom(f, 1200, 1600, 800);
  EXPECT_EQ(zoom.centreX, -1);
  EXPECT_EQ(zoom.centreY, 600);
}

}  // namespace
}  // namespace lumika
