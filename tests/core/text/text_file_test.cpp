#include "core/text/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::readFile;
using test::TempDir;

TEST(Cp932, RoundTripsCharactersThatShiftJisGetsWrong) {
  // ～ ① 髙 exist only in the Windows code page; 表 and ソ end in the byte 0x5C.
  const std::string text = "～①髙表ソ能\\";
  auto encoded = utf8ToCp932(text);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*encoded, std::string("\x81\x60\x87\x40\xFB\xFC\x95\x5C\x83\x5C\x94\x5C\x5C"));
  EXPECT_EQ(cp932ToUtf8(*encoded), text);
}

TEST(Cp932, RefusesWhatItCannotHold) {
  EXPECT_FALSE(utf8ToCp932("Ünïcode ☃"));
  EXPECT_FALSE(utf8ToCp932("\xFF\xFE"));
  EXPECT_FALSE(cp932ToUtf8("\x81"));  // lead byte without its trail
}

TEST(Cp932, DisplayTextDecodesShiftJisNames) {
  EXPECT_EQ(displayText("写真.jpg"), "写真.jpg");
  EXPECT_EQ(displayText("\x8E\xCA\x90\x5E.jpg"), "写真.jpg");
  EXPECT_EQ(displayText("a\x80\xFF"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Cp932, CutsByCharacters) {
  EXPECT_EQ(utf8Length("写真abc"), 5u);
  EXPECT_EQ(utf8Left("写真abc", 3), "写真a");
  EXPECT_EQ(utf8Left("ab", 5), "ab");
}

TEST(TextFile, WritesCp932WithCrLfAndReadsItBack) {
  TempDir dir;
  auto file = dir.path() / "a.txt";
  ASSERT_TRUE(writeTextLinesAtomic(file, {"写真", "", "x"}));
  EXPECT_EQ(readFile(file), "\x8E\xCA\x90\x5E\r\n\r\nx\r\n");
  EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"写真", "", "x"}));
}

TEST(TextFile, KeepsValuesOutsideCp932ByWritingUtf8WithMark) {
  TempDir dir;
  auto file = dir.path() / "a.txt";
  const std::vector<std::string> lines{"/home/ü/写真 ☃", "12"};
  ASSERT_TRUE(writeTextLinesAtomic(file, lines));
  EXPECT_EQ(readFile(file).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(readTextLines(file), lines);
}

TEST(TextFile, ReadsAnyLineEndAndAnUnendedLastLine) {
  TempDir dir;
  auto file = dir.write("a.txt", "a\r\nb\nc\rd");
  EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(TextFile, RefusesHugeAndMissingFiles) {
  TempDir dir;
  auto file = dir.write("big.txt", std::string(2000, 'x'));
  std::string error;
  EXPECT_FALSE(readTextLines(file, &error, 1000));
  EXPECT_FALSE(readTextLines(dir.path() / "none.txt", &error));
  EXPECT_FALSE(error.empty());
}

TEST(TextFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  auto file = dir.write("a.txt", "old\r\n");
  chmod(dir.str().c_str(), 0500);  // folder not writable: no temporary can be made
  std::string error;
  bool ok = writeTextLinesAtomic(file, {"new"}, &error);
  chmod(dir.str().c_str(), 0700);
  if (getuid() != 0) {  // root writes anyway
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), "old\r\n");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFile, ReadOnlyFileIsNotReplaced) {
  TempDir dir;
  auto file = dir.write("a.txt", "old\r\n");
  chmod(file.c_str(), 0444);
  EXPECT_FALSE(writeTextLinesAtomic(file, {"new"}));
  EXPECT_EQ(readFile(file), "old\r\n");
}

}  // namespace
}  // namespace lumika
