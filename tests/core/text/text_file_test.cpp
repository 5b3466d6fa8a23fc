/*
 * Tests the CP932 helpers and the line-file reader and writer built on them. Writing encodes each
 * value in CP932 with CRLF line ends, and switches the whole file to UTF-8 with a byte order mark
 * when any value cannot round-trip through CP932. Saves are atomic through a temporary beside the
 * real target, following symbolic links, and leftover temporaries of old saves can be swept away.
 * Reading accepts any line end but refuses missing, oversized and non-regular files.
 */
#include "core/text/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

TEST(Cp932, RoundTripsCharactersThatShiftJisGetsWrong) {
  // ～ ① 髙 exist only in the Windows code page; 表 and ソ end in the byte 0x5C.
  const std::string text = "～①髙表ソ能\\";
  // An empty result means the text cannot be encoded; the test goes on only with a value.
  auto encoded = utf8ToCp932(text);
  ASSERT_TRUE(encoded);
  // Six two-byte characters and the one-byte backslash make 13 bytes, and decoding them must give
  // back exactly the input.
  EXPECT_EQ(*encoded, std::string("\x81\x60\x87\x40\xFB\xFC\x95\x5C\x83\x5C\x94\x5C\x5C"));
  EXPECT_EQ(cp932ToUtf8(*encoded), text);
}

TEST(Cp932, RefusesWhatItCannotHold) {
  EXPECT_FALSE(utf8ToCp932("Ünïcode ☃"));
  // Input that is not valid UTF-8 is refused as well as characters CP932 lacks.
  EXPECT_FALSE(utf8ToCp932("\xFF\xFE"));
  EXPECT_FALSE(cp932ToUtf8("\x81"));  // lead byte without its trail
}

// iconv writes each of these as the bytes of another character (〜 as ～) and counts nothing;
// only the character they read back as fits.
TEST(Cp932, OneWayMappingsDoNotFit) {
  const std::pair<const char*, const char*> oneWay[] = {{"〜", "～"}, {"−", "－"}, {"‖", "∥"},
                                                        {"¢", "￠"},  {"¬", "￢"}, {"—", "―"}};
  for (const auto& [written, readBack] : oneWay) {
    // The whole value is refused even when the text before the one-way character would encode.
    EXPECT_FALSE(utf8ToCp932(std::string("旅行") + written)) << written;
    auto encoded = utf8ToCp932(readBack);
    ASSERT_TRUE(encoded) << readBack;
    EXPECT_EQ(cp932ToUtf8(*encoded), readBack);
  }
}

TEST(Cp932, DisplayTextDecodesShiftJisNames) {
  EXPECT_EQ(displayText("写真.jpg"), "写真.jpg");
  // Text that is already UTF-8 passes unchanged; other bytes are read as CP932.
  EXPECT_EQ(displayText("\x8E\xCA\x90\x5E.jpg"), "写真.jpg");
  // Each of the two stray bytes becomes the same three-byte sequence, and the plain a is kept.
  EXPECT_EQ(displayText("a\x80\xFF"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Cp932, CutsByCharacters) {
  // Lengths and cuts count characters, not bytes: the two CJK characters count 1 each, and a count
  // past the end returns the whole text.
  EXPECT_EQ(utf8Length("写真abc"), 5u);
  EXPECT_EQ(utf8Left("写真abc", 3), "写真a");
  EXPECT_EQ(utf8Left("ab", 5), "ab");
}

TEST(TextFile, WritesCp932WithCrLfAndReadsItBack) {
  TempDir dir;
  auto file = dir.path() / "a.txt";
  ASSERT_TRUE(writeTextLinesAtomic(file, {"写真", "", "x"}));
  // Every line, the last and the empty one included, ends in CRLF.
  EXPECT_EQ(readFile(file), "\x8E\xCA\x90\x5E\r\n\r\nx\r\n");
  EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"写真", "", "x"}));
}

TEST(TextFile, KeepsValuesOutsideCp932ByWritingUtf8WithMark) {
  TempDir dir;
  auto file = dir.path() / "a.txt";
  const std::vector<std::string> lines{"/home/ü/写真 ☃", "12"};
  ASSERT_TRUE(writeTextLinesAtomic(file, lines));
  // One value outside CP932 switches the whole file to UTF-8, marked by its first three bytes;
  // reading drops the mark.
  EXPECT_EQ(readFile(file).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(readTextLines(file), lines);
}

TEST(TextFile, ValuesWithOneWayCharactersSurviveASaveAndALoad) {
  TempDir dir;
  auto file = dir.path() / "a.txt";
  for (const char* c : {"〜", "−", "‖", "¢", "¬", "—"}) {
    const std::vector<std::string> lines{std::string("/home/u/写真") + c + "旅行", "12"};
    ASSERT_TRUE(writeTextLinesAtomic(file, lines));
    // One-way characters also force UTF-8, because in CP932 they would read back as other
    // characters.
    EXPECT_EQ(readFile(file).substr(0, 3), "\xEF\xBB\xBF") << c;
    EXPECT_EQ(readTextLines(file), lines) << c;
  }
}

TEST(TextFile, AValueIsWrittenUpToItsFirstLineBreak) {
  TempDir dir;
  auto file = dir.path() / "a.txt";
  // Breaks can be LF, CR or CRLF; the fourth value keeps only its CP932 part, so the file stays
  // CP932.
  ASSERT_TRUE(writeTextLinesAtomic(file, {"a\nb", "c\rd", "e\r\nf", "写真\n☃", "g"}));
  // The value after the break is dropped, also when only it did not fit CP932.
  EXPECT_EQ(readFile(file), "a\r\nc\r\ne\r\n\x8E\xCA\x90\x5E\r\ng\r\n");
  EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"a", "c", "e", "写真", "g"}));
}

TEST(TextFile, ReadsAnyLineEndAndAnUnendedLastLine) {
  TempDir dir;
  // CRLF, LF and a lone CR each end a line, and the unended d is still returned.
  auto file = dir.write("a.txt", "a\r\nb\nc\rd");
  EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(TextFile, RefusesHugeAndMissingFiles) {
  TempDir dir;
  auto file = dir.write("big.txt", std::string(2000, 'x'));
  std::string error;
  // The third argument is a byte limit: 2000 bytes against 1000 is refused.
  EXPECT_FALSE(readTextLines(file, &error, 1000));
  EXPECT_FALSE(readTextLines(dir.path() / "none.txt", &error));
  EXPECT_FALSE(error.empty());
}

TEST(TextFile, RefusesAnythingButAPlainFileWithoutWaiting) {
  TempDir dir;
  const auto fifo = dir.path() / "fifo";
  // Opening a fifo for reading would block until a writer appears, so the reader must check the
  // file type first.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(readTextLines(fifo, &error));  // returns at once: no writer is ever coming
  EXPECT_EQ(error, "not a regular file");
  // A directory is refused the same way.
  EXPECT_FALSE(readTextLines(dir.path(), &error));
}

TEST(TextFile, SavingThroughALinkReplacesTheFileItLeadsTo) {
  TempDir dir;
  const auto real = dir.write("elsewhere/real.dat", "old\r\n");
  const auto link = dir.path() / "link.dat";
  std::filesystem::create_symlink("elsewhere/real.dat", link);
  ASSERT_TRUE(writeTextLinesAtomic(link, {"new"}));
  // The link itself stays a link; only the file it resolves to gets the new content.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(real), "new\r\n");
  // A link to a link, and one that leads nowhere yet.
  const auto second = dir.path() / "second.dat";
  std::filesystem::create_symlink(link, second);
  ASSERT_TRUE(writeTextLinesAtomic(second, {"again"}));
  EXPECT_TRUE(std::filesystem::is_symlink(second));
  EXPECT_EQ(readFile(real), "again\r\n");
  const auto dangling = dir.path() / "dangling.dat";
  std::filesystem::create_symlink("elsewhere/new.dat", dangling);
  // A dangling link's target is created, with its relative path taken from the link's folder.
  ASSERT_TRUE(writeTextLinesAtomic(dangling, {"x"}));
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(readFile(dir.path() / "elsewhere/new.dat"), "x\r\n");
  // A loop of links is refused.
  std::filesystem::create_symlink("loop2", dir.path() / "loop1");
  std::filesystem::create_symlink("loop1", dir.path() / "loop2");
  // Links that resolve to each other never reach a file, so the save fails.
  EXPECT_FALSE(writeTextLinesAtomic(dir.path() / "loop1", {"x"}));
}

TEST(TextFile, StaleTemporariesOfKilledSavesAreRemoved) {
  TempDir dir;
  const auto file = dir.write("s.dat", "x\r\n");
  const time_t old = time(nullptr) - 3600;
  // Back-dated by an hour so these count as stale; only names of the target plus ".tmp-" and six
  // characters, as the first two are, match.
  for (const char* name : {"s.dat.tmp-Ab3dE9", "s.dat.tmp-zzzzzz", "other.dat.tmp-Ab3dE9",
                           "s.dat.tmp-toolong1", "s.dat.tmp-short"})
    test::setFileTime(dir.write(name, "partial"), old);
  // Left at the current time, as an unfinished save would be, so it must be kept.
  dir.write("s.dat.tmp-fresh1", "a save under way");
  fs::create_directory(dir.path() / "s.dat.tmp-folder");
  test::setFileTime(dir.path() / "s.dat.tmp-folder", old);
  // Beside the file a link leads to, too.
  const auto elsewhere = dir.write("far/s.dat", "y\r\n");
  test::setFileTime(dir.write("far/s.dat.tmp-Qw12er", "partial"), old);
  const auto link = dir.path() / "link.dat";
  // link.dat resolves to far/s.dat, so a sweep for it looks beside both the link and its target.
  fs::create_symlink(elsewhere, link);
  test::setFileTime(dir.write("link.dat.tmp-Zx98cv", "partial"), old);

  // For s.dat only the two six-character regular files go; too long, too short, fresh, a directory
  // and another file's temporary all stay.
  EXPECT_EQ(removeStaleSaveFiles(file), 2);
  // For the link: far/s.dat.tmp-Qw12er beside the target and link.dat.tmp-Zx98cv beside the link.
  EXPECT_EQ(removeStaleSaveFiles(link), 2);
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    left.push_back(e.path().lexically_relative(dir.path()).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"far", "far/s.dat", "link.dat", "other.dat.tmp-Ab3dE9",
                                            "s.dat", "s.dat.tmp-folder", "s.dat.tmp-fresh1",
                                            "s.dat.tmp-short", "s.dat.tmp-toolong1"}));
}

TEST(TextFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  auto file = dir.write("a.txt", "old\r\n");
  // With the folder read-only no temporary can be created, so the save fails before touching
  // a.txt.
  chmod(dir.str().c_str(), 0500);  // folder not writable: no temporary can be made
  std::string error;
  bool ok = writeTextLinesAtomic(file, {"new"}, &error);
  chmod(dir.str().c_str(), 0700);
  // root ignores the folder's mode and the save can succeed, so only the file count below is
  // checked for root.
  if (getuid() != 0) {  // root writes anyway
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), "old\r\n");
  }
  // Either way the folder ends holding only a.txt: no temporary is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFile, ReadOnlyFileIsNotReplaced) {
  TempDir dir;
  auto file = dir.write("a.txt", "old\r\n");
  // The folder stays writable, so a rename could replace the file; the save must refuse a
  // read-only target anyway.
  chmod(file.c_str(), 0444);
  EXPECT_FALSE(writeTextLinesAtomic(file, {"new"}));
  EXPECT_EQ(readFile(file), "old\r\n");
}

}  // namespace
}  // namespace lumika
