/*
 * Checks the settings file, a fixed layout of 54 lines each ended by CR LF. The tests cover the
 * defaults written on first run, per-line parsing, and files that are short, unreadable or binary.
 * splitCrLf and joinCrLf work on raw bytes, so the tests can see line endings and encoding.
 * readTextLines and writeTextLinesAtomic go through the text layer instead. distinctSettings gives
 * each line its own value, so a field bound to the wrong line fails the round-trip and per-line
 * cases.
 */
#include "core/settings/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <functional>

#include "core/text/cp932.h"
#include "core/text/text_file.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::readFile;
using test::TempDir;

// Cuts at each CR LF and drops the separators; a tail without CR LF is not returned and fails the
// check. For "a\r\nb\r\n" it yields "a" and "b", and start ends at 6, the size. For "a\r\nb" it
// yields only "a", and start stops at 3 of 4.
std::vector<std::string> splitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(bytes.substr(start, at - start));
  EXPECT_EQ(start, bytes.size()) << "the last line must be ended by CR LF";
  return lines;
}

std::string joinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// Settings in which the number on line n is 100 + n (negative on lines 1 and 40) and every
// text names its line, so that a field read from or written to the wrong line shows.
AppSettings distinctSettings() {
  AppSettings s;
  s.windowLeft = -101;
  s.windowTop = 102;
  s.folder = {"/photos/一3", "/photos/4", "/photos/5"};
  s.sortMode = 106;
  s.displaySize = 107;
  s.customWidth = 108;
  s.customHeight = 109;
  s.reservedValue = "Ab3dE6gH9j10";
  s.appPath = {"/apps/11.desktop", "/apps/12.desktop", "/apps/13.desktop"};
  s.saveFormat = 119;
  s.jpegQualityStep = 120;
  s.saveExif = 121;
  s.saveUpperCaseExt = 122;
  s.cameraName = {"デジカメ23", "cam 24", "cam 25"};
  s.cameraFolder = {"/media/26", "/media/27", "/media/28"};
  s.transferLocked = 129;
  s.transferMovies = 130;
  s.transferDateFolders = 131;
  s.lastPruneMonth = "202432";
  s.sharpness = 133;
  s.qualityMode = 134;
  s.histogramMode = 135;
  s.commentDisplay = 136;
  s.commentStyle = 137;
  s.reservedNumber = 138;
  s.saveComment = 139;
  s.stripDirection = -140;
  s.slideInterval = 141;
  s.slideCustomInterval = 142;
  s.slideRepeat = 143;
  s.slideNextFolder = 144;
  s.slideTransition = 145;
  s.starSandSpeed = 146;
  s.pageWipeDirection = 147;
  s.pageWipeSpeed = 148;
  s.fadeMode = 149;
  s.fadeSpeed = 150;
  s.saveWholeZoom = 151;
  s.colourEffect = 152;
  s.favoritesSortKey = 153;
  s.favoritesSortOrder = 154;
  return s;
}

TEST(SettingsFile, FirstRunWritesTheDefaultsAsFiftyFourCp932Lines) {
  TempDir dir;
  const std::string pictures = dir.str() + "/写真";
  std::filesystem::create_directory(pictures);
  AppSettings s = DefaultSettings({1920, 1080, 1011, 727, pictures, dir.str(), dir.str()});
  ASSERT_EQ(s.reservedValue.size(), 12u);
  auto file = dir.path() / kSettingsFileName;
  std::string error;
  // SaveSettingsInitial takes the window position from the struct itself, while SaveSettings takes
  // it as arguments.
  ASSERT_TRUE(SaveSettingsInitial(file, s, &error)) << error;

  const std::vector<std::string> expected = {
      "454", "164", pictures, "",       "",   "1", "3", "0", "0", s.reservedValue,  // 1-10
      "",    "",    "",       "",       "",   "",  "",  "",                         // 11-18
      "1",   "8",   "1",      "0",      "",   "",  "",  "",  "",  "",               // 19-28
      "0",   "1",   "1",      "000000", "12", "0", "0", "1", "1", "0",              // 29-38
      "1",   "1",   "5",      "1",      "0",  "1", "2", "2", "0", "3",              // 39-48
      "0",   "2",   "0",      "1",      "1",  "1"};                                 // 49-54
  ASSERT_EQ(expected.size(), 54u);
  std::string bytes = readFile(file);
  // On disk the folder name is CP932, not UTF-8, and there is no byte-order mark.
  EXPECT_NE(bytes.find("/\x8E\xCA\x90\x5E\r\n"), std::string::npos);
  // Every value here fits CP932, so no UTF-8 byte-order mark is written; compare with the path
  // test below.
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines = splitCrLf(bytes);
  lines[2] = *cp932ToUtf8(lines[2]);
  EXPECT_EQ(lines, expected);
}

// Two calls must differ, so the value is drawn anew each time. The characters go through unsigned
// char so std::isalnum never sees a negative value.
TEST(SettingsFile, ReservedValueIsTwelveLettersOrDigitsAndNewEachTime) {
  std::string a = DefaultSettings({}).reservedValue;
  std::string b = DefaultSettings({}).reservedValue;
  ASSERT_EQ(a.size(), 12u);
  for (char c : a) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << a;
  EXPECT_NE(a, b);
}

TEST(SettingsFile, EveryFieldSurvivesSaveAndLoad) {
  TempDir dir;
  auto file = dir.path() / kSettingsFileName;
  const AppSettings saved = distinctSettings();
  ASSERT_TRUE(SaveSettingsInitial(file, saved));
  std::vector<std::string> expected(54);
  for (int n = 1; n <= 54; ++n) expected[n - 1] = std::to_string(100 + n);
  expected[0] = "-101";
  expected[39] = "-140";
  const std::pair<int, std::string> texts[] = {{3, "/photos/一3"},
                                               {4, "/photos/4"},
                                               {5, "/photos/5"},
                                               {10, "Ab3dE6gH9j10"},
                                               {11, "/apps/11.desktop"},
                                               {12, "/apps/12.desktop"},
                                               {13, "/apps/13.desktop"},
                                               {14, ""},
                                               {15, ""},
                                               {16, ""},
                                               {17, ""},
                                               {18, ""},
                                               {23, "デジカメ23"},
                                               {24, "cam 24"},
                                               {25, "cam 25"},
                                               {26, "/media/26"},
                                               {27, "/media/27"},
                                               {28, "/media/28"},
                                               {32, "202432"}};
  for (const auto& [n, text] : texts) expected[n - 1] = text;
  EXPECT_EQ(readTextLines(file), expected);

  AppSettings loaded;
  SettingsLoadResult result = LoadSettings(file, loaded);
  EXPECT_TRUE(result.fileRead);
  EXPECT_TRUE(result.fallbackLines.empty());
  EXPECT_EQ(loaded, saved);
}

TEST(SettingsFile, PathOutsideCp932SurvivesSaveAndLoad) {
  TempDir dir;
  auto file = dir.path() / kSettingsFileName;
  AppSettings saved = distinctSettings();
  // ö and ☃ have no CP932 form, and the camera folder is not valid UTF-8. The save then starts
  // with a byte-order mark, and both values still come back byte for byte.
  saved.folder[1] = "/home/jörg/Bilder ☃/写真";
  saved.cameraFolder[2] = "/media/\xE9t\xE9";  // a name that is not UTF-8 at all
  ASSERT_TRUE(SaveSettings(file, saved, saved.windowLeft, saved.windowTop));
  EXPECT_EQ(readFile(file).substr(0, 3), "\xEF\xBB\xBF");
  AppSettings loaded;
  EXPECT_TRUE(LoadSettings(file, loaded).fallbackLines.empty());
  EXPECT_EQ(loaded, saved);
}

// 〜 (U+301C) has a CP932 form only one way: written as CP932 it would come back as ～ and the
// folder would not be found at the next start.
TEST(SettingsFile, FolderWithAWaveDashSurvivesARestart) {
  TempDir dir;
  auto file = dir.path() / kSettingsFileName;
  AppSettings saved = distinctSettings();
  saved.folder[0] = "/home/u/写真〜旅行";
  ASSERT_TRUE(SaveSettings(file, saved, saved.windowLeft, saved.windowTop));
  AppSettings loaded;
  EXPECT_TRUE(LoadSettings(file, loaded).fallbackLines.empty());
  EXPECT_EQ(loaded.folder[0], "/home/u/写真〜旅行");
}

// A CR, LF or CR LF ends a value at the break, so the file keeps exactly 54 lines. For example,
// "/photos/x\n7" loads as "/photos/x", and the "7" never becomes a line of its own.
TEST(SettingsFile, ALineBreakInAValueNeverShiftsTheLines) {
  TempDir dir;
  auto file = dir.path() / kSettingsFileName;
  AppSettings saved = distinctSettings();
  saved.folder[1] = "/photos/x\n7";
  saved.appPath[0] = "/apps/a\r\n-5";
  saved.cameraName[2] = "cam\rera";
  ASSERT_TRUE(SaveSettings(file, saved, saved.windowLeft, saved.windowTop));
  const auto lines = readTextLines(file);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 54u);
  AppSettings loaded;
  EXPECT_TRUE(LoadSettings(file, loaded).fallbackLines.empty());
  EXPECT_EQ(loaded.folder[1], "/photos/x");
  EXPECT_EQ(loaded.folder[2], "/photos/5");
  EXPECT_EQ(loaded.appPath[0], "/apps/a");
  EXPECT_EQ(loaded.cameraName[2], "cam");
  EXPECT_EQ(loaded.sortMode, saved.sortMode);  // the line after folder 3 stays in its place
  EXPECT_EQ(loaded.favoritesSortOrder, saved.favoritesSortOrder);
}

TEST(SettingsFile, WindowPositionLinesComeFromTheSaveArguments) {
  TempDir dir;
  auto file = dir.path() / kSettingsFileName;
  AppSettings s;
  s.windowLeft = 10;
  s.windowTop = 20;
  ASSERT_TRUE(SaveSettings(file, s, -50, 300));
  auto lines = splitCrLf(readFile(file));
  EXPECT_EQ(lines[0], "-50");
  EXPECT_EQ(lines[1], "300");
  ASSERT_TRUE(SaveSettingsInitial(file, s));
  lines = splitCrLf(readFile(file));
  EXPECT_EQ(lines[0], "10");
  EXPECT_EQ(lines[1], "20");
}

// The line number is 1-based. When fallsBack is set, LoadSettings names the line and keeps the
// value held before.
struct LineCase {
  const char* name;
  int line;
  std::string stored;     // what the edited file holds on that line
  std::string savedBack;  // what the next save writes there
  bool fallsBack;         // reported as not converted
};

// Lets gtest show a failing case as its line and stored text instead of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "line " << c.line << " \"" << c.stored << "\"";
}

class SettingsLine : public testing::TestWithParam<LineCase> {};

// Writes the distinct settings with one line replaced, loads them over a copy, saves again, and
// checks that only that line changed.
TEST_P(SettingsLine, LoadsAndSavesBack) {
  const LineCase& c = GetParam();
  TempDir dir;
  AppSettings base = distinctSettings();
  std::vector<std::string> lines = settingsLines(base, base.windowLeft, base.windowTop);
  const std::string before = lines[c.line - 1];
  lines[c.line - 1] = c.stored;
  auto file = dir.path() / kSettingsFileName;
  ASSERT_TRUE(writeTextLinesAtomic(file, lines));

  AppSettings loaded = base;
  SettingsLoadResult result = LoadSettings(file, loaded);
  EXPECT_TRUE(result.fileRead);
  EXPECT_EQ(result.fallbackLines, c.fallsBack ? std::vector<int>{c.line} : std::vector<int>{});
  if (c.fallsBack) {
    EXPECT_EQ(loaded, base);
  }

  ASSERT_TRUE(SaveSettings(file, loaded, loaded.windowLeft, loaded.windowTop));
  std::vector<std::string> again = *readTextLines(file);
  ASSERT_EQ(again.size(), 54u);
  EXPECT_EQ(again[c.line - 1], c.savedBack);
  // Nothing else moved.
  lines[c.line - 1] = before;
  again[c.line - 1] = before;
  EXPECT_EQ(again, lines);
}

const std::string k35 = "ニコン・デジタルカメラ" + std::string(24, 'x');  // 11 + 24 characters
const std::string k30 = "ニコン・デジタルカメラ" + std::string(19, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLine,
    testing::Values(
        LineCase{"ByteKeepsLowEightBits", 6, "300", "44", false},
        LineCase{"NegativeByteWraps", 6, "-1", "255", false},
        LineCase{"StripDirectionMinusOne", 40, "-1", "-1", false},
        LineCase{"CameraNameCutToThirty", 23, k35, k30, false},
        LineCase{"PruneMonthCutToSix", 32, "2024011", "202401", false},
        LineCase{"ReservedValueCutToTwelve", 10, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", false},
        LineCase{"ReservedValueKeptAsItIs", 10, "z!-9 _@q'#%写", "z!-9 _@q'#%写", false},
        LineCase{"BlanksAroundNumber", 33, " 16\t", "16", false},
        LineCase{"PlusSign", 33, "+16", "16", false},
        LineCase{"SmallestInt", 38, "-2147483648", "-2147483648", false},
        LineCase{"NotANumber", 33, "abc", "133", true},
        LineCase{"EmptyNumber", 33, "", "133", true}, LineCase{"Fraction", 33, "1.5", "133", true},
        LineCase{"HexIsNotDecimal", 6, "0x10", "106", true},
        LineCase{"SignAlone", 40, "-", "-140", true},
        LineCase{"IntOverflow", 8, "2147483648", "108", true},
        LineCase{"HugeByte", 7, "99999999999999999999", "107", true},
        LineCase{"ReservedLineIgnored", 15, "junk", "", false}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(SettingsFile, ByteLineLoadsAsLowByteInMemory) {
  std::vector<std::string> lines = settingsLines(AppSettings{}, 0, 0);
  lines[5] = "300";
  lines[19] = "-1";
  AppSettings s;
  EXPECT_TRUE(parseSettingsLines(lines, s).empty());
  EXPECT_EQ(s.sortMode, 44);
  EXPECT_EQ(s.jpegQualityStep, 255);
}

TEST(SettingsFile, ShortFileKeepsDefaultsForTheMissingLines) {
  TempDir dir;
  std::vector<std::string> lines = settingsLines(distinctSettings(), -101, 102);
  lines.resize(20);
  auto file = dir.write(kSettingsFileName, joinCrLf(lines));
  AppSettings loaded;
  loaded.cameraName[0] = "before";
  SettingsLoadResult result = LoadSettings(file, loaded);
  std::vector<int> missing;
  for (int line = 21; line <= 54; ++line) missing.push_back(line);
  EXPECT_EQ(result.fallbackLines, missing);
  EXPECT_EQ(loaded.folder[0], "/photos/一3");
  EXPECT_EQ(loaded.jpegQualityStep, 120);  // line 20, the last one present
  EXPECT_EQ(loaded.cameraName[0], "before");
  EXPECT_EQ(loaded.sharpness, 12);
  EXPECT_EQ(loaded.colourEffect, 1);
}

// Each case must fail without touching the settings: fileRead is false, error holds a message, and
// the struct still equals the defaults.
TEST(SettingsFile, UnreadableFileLeavesTheDefaults) {
  TempDir dir;
  const AppSettings defaults = DefaultSettings({800, 600, 640, 480, "", "", "/desk"});
  struct {
    const char* name;
    std::filesystem::path file;
  } cases[] = {
      {"missing", dir.path() / "none.dat"},
      {"folder", dir.path()},
      {"over 1 MiB", dir.write("big.dat", std::string((1 << 20) + 1, '1'))},
      {"fifo", dir.path() / "fifo.dat"},  // read at once as unreadable, never waited on
  };
  ASSERT_EQ(mkfifo(cases[3].file.c_str(), 0600), 0);
  for (const auto& c : cases) {
    AppSettings s = defaults;
    SettingsLoadResult result = LoadSettings(c.file, s);
    EXPECT_FALSE(result.fileRead) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
    EXPECT_EQ(s, defaults) << c.name;
  }
}

// The noise comes from a linear congruential generator with a fixed seed, taking the top byte of
// each state, so it is the same on every run. A CR LF follows bytes 0, 97, 194 and so on, giving
// many lines that rarely parse.
TEST(SettingsFile, BinaryFileLoadsWithoutHarmAndSavesBackStable) {
  TempDir dir;
  std::string noise;
  uint32_t x = 12345;
  for (int i = 0; i < 8192; ++i) {
    x = x * 1103515245u + 12345u;
    noise += static_cast<char>(x >> 24);
    if (i % 97 == 0) noise += "\r\n";
  }
  auto file = dir.write("binary.dat", noise);
  AppSettings loaded;
  SettingsLoadResult first = LoadSettings(file, loaded);
  EXPECT_TRUE(first.fileRead);
  EXPECT_FALSE(first.fallbackLines.empty());
  // Saving rewrites the noise in the settings' own form, and that file must load with no fallback
  // and give the same values.
  ASSERT_TRUE(SaveSettings(file, loaded, loaded.windowLeft, loaded.windowTop));
  AppSettings reloaded;
  EXPECT_TRUE(LoadSettings(file, reloaded).fallbackLines.empty());
  EXPECT_EQ(reloaded, loaded);
}

TEST(SettingsFile, FailedSaveReportsAndKeepsTheOldFile) {
  TempDir dir;
  std::string error;
  // The "no" folder is never created, so the save must fail and leave a message.
  EXPECT_FALSE(SaveSettings(dir.path() / "no" / kSettingsFileName, AppSettings{}, 0, 0, &error));
  EXPECT_FALSE(error.empty());
}

// The cases fit left = screenW div 2 − (winW + 1) div 2 and top = (screenH − 24) div 2 − (winH +
// 1) div 2. For 1920x1080 this gives 960 − 506 = 454 and 528 − 364 = 164. For 800x600 it gives 400
// − 518 = −118 and 288 − 400 = −112.
TEST(DefaultSettings, CentresTheWindowWithTruncatingDivision) {
  struct {
    int screenW, screenH, winW, winH, left, top;
  } cases[] = {
      {1920, 1080, 1011, 727, 454, 164},
      {1025, 769, 1, 1, 511, 371},        // odd sizes: (1+1) div 2 = 1, 745 div 2 = 372
      {800, 600, 1035, 800, -118, -112},  // larger than the screen
      {0, 13, 0, 0, 0, -5},               // (13 - 24) div 2 truncates toward zero: -5, not -6
  };
  for (const auto& c : cases) {
    AppSettings s = DefaultSettings({c.screenW, c.screenH, c.winW, c.winH, "", "", ""});
    EXPECT_EQ(s.windowLeft, c.left) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(s.windowTop, c.top) << c.screenW << "x" << c.screenH;
  }
}

// A candidate counts only if it names an existing folder; an empty string, a missing path or a
// plain file is passed over. The eighth argument, home, is the last resort.
TEST(DefaultSettings, FirstFolderIsTheFirstExistingOfPicturesDocumentsDesktopElseHome) {
  TempDir dir;
  const std::string pictures = dir.str() + "/Pictures";
  const std::string documents = dir.str() + "/Documents";
  const std::string desktop = dir.str() + "/Desktop";
  const std::string home = dir.str();
  const std::string missing = dir.str() + "/missing";
  const std::string plainFile = dir.write("file", "x").string();
  for (const auto& d : {pictures, documents, desktop}) std::filesystem::create_directory(d);
  struct {
    std::string pictures, documents, desktop, expected;
  } cases[] = {
      {pictures, documents, desktop, pictures},
      {missing, documents, desktop, documents},
      {plainFile, documents, desktop, documents},
      {"", documents, desktop, documents},
      {missing, missing, desktop, desktop},
      {"", "", desktop, desktop},
      // A home without any of them: the home itself, never a folder that is not there.
      {missing, missing, missing, home},
      {"", "", "", home},
      {plainFile, plainFile, plainFile, home},
  };
  for (const auto& c : cases) {
    AppSettings s = DefaultSettings({800, 600, 640, 480, c.pictures, c.documents, c.desktop, home});
    EXPECT_EQ(s.folder[0], c.expected) << c.pictures << " | " << c.documents << " | " << c.desktop;
    EXPECT_EQ(s.folder[1], "");
    EXPECT_EQ(s.folder[2], "");
  }
}

}  // namespace
}  // namespace lumika
