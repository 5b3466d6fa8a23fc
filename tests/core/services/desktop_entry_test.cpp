/*
 * Tests parseDesktopEntry and readDesktopEntry. Only keys of the [Desktop Entry] group are read,
 * and Name is localised for Japanese. Escapes in Exec are undone. A status tells why an entry
 * cannot start a program. readDesktopEntry adds the file cases: a missing or empty path and a file
 * too large to read.
 */
#include "core/services/desktop_entry.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lumika {
namespace {

using S = DesktopEntryStatus;

// Spaces around '=' and a trailing CR are dropped, and '\s' in Exec becomes a space. Keys in the
// later action group do not replace the entry's Name or Exec.
TEST(DesktopEntry, ReadsTheEntryGroupOnly) {
  const DesktopEntry e = parseDesktopEntry(
      "# a comment\n"
      "[Desktop Entry]\n"
      "Type = Application\r\n"
      "Name=Image Viewer\n"
      "Name[ja]=画像ビューア\n"
      "Exec=viewer --open\\s%f\n"
      "NoDisplay=true\n"
      "[Desktop Action new]\n"
      "Name=Other\n"
      "Exec=other\n");
  EXPECT_EQ(e.status, S::kOk);
  EXPECT_EQ(e.name, "Image Viewer");
  EXPECT_EQ(e.displayName(), "画像ビューア");
  EXPECT_EQ(e.exec, "viewer --open %f");
  EXPECT_TRUE(e.noDisplay);
}

// displayName prefers Name[ja_JP], then Name[ja], then plain Name, and other locales such as
// Name[de] are ignored.
TEST(DesktopEntry, JapaneseNameOfTheCountryWinsAndPlainNameIsTheFallback) {
  EXPECT_EQ(parseDesktopEntry("[Desktop Entry]\nName[ja_JP]=日本\nName[ja]=ja\nName=en\n")
                .displayName(),
            "日本");
  EXPECT_EQ(parseDesktopEntry("[Desktop Entry]\nName=en\nName[de]=de\n").displayName(), "en");
}

// Hidden=true counts as missing, and without Type=Application the status is kNotApplication even
// when Exec is present. A group other than [Desktop Entry] is ignored, so the later real group,
// which lacks Exec, gives kNoExec. Binary text and empty text have no entry group.
TEST(DesktopEntry, StatusOfEntriesThatCannotStartAnything) {
  const struct {
    const char* text;
    S status;
  } cases[] = {
      {"[Desktop Entry]\nType=Application\nExec=a %f\n", S::kOk},
      {"[Desktop Entry]\nType=Application\nName=x\n", S::kNoExec},
      {"[Desktop Entry]\nType=Application\nExec=\n", S::kNoExec},
      {"[Desktop Entry]\nType=Link\nURL=http://x\nExec=a\n", S::kNotApplication},
      {"[Desktop Entry]\nExec=a\n", S::kNotApplication},
      {"[Desktop Entry]\nType=Application\nExec=a\nHidden=true\n", S::kMissing},
      {"Type=Application\nExec=a\n", S::kNoEntryGroup},
      {"[Other]\nType=Application\nExec=a\n[Desktop Entry]\nType=Application\n", S::kNoExec},
      {"\x89PNG\r\n\x1a\n\0\0binary", S::kNoEntryGroup},
      {"", S::kNoEntryGroup},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDesktopEntry(c.text).status, c.status) << c.text;
}

TEST(DesktopEntry, MissingAndOversizedFiles) {
  test::TempDir dir;
  EXPECT_EQ(readDesktopEntry((dir.path() / "none.desktop").string()).status, S::kMissing);
  EXPECT_EQ(readDesktopEntry("").status, S::kMissing);
  // A valid entry padded past one megabyte is refused as unreadable, so the read has a size limit
  // below this file's size.
  const auto big = dir.write("big.desktop", "[Desktop Entry]\nType=Application\nExec=a\n" +
                                                std::string(1 << 20, '#'));
  EXPECT_EQ(readDesktopEntry(big.string()).status, S::kUnreadable);
  const auto good = dir.write("good.desktop", "[Desktop Entry]\nType=Application\nExec=a %f\n");
  EXPECT_EQ(readDesktopEntry(good.string()).status, S::kOk);
}

}  // namespace
}  // namespace lumika
