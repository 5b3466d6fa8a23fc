/*
 * Checks the folder caption. AbbreviateFolderPath replaces a leading Pictures, Documents or
 * Desktop folder with a display name and shows CP932-encoded paths as UTF-8. FitFolderCaption
 * splits the shortened path into two lines of a given pixel width, measured by a caller-supplied
 * function. The start of the path goes on line one and the tail on line two, marked with an
 * ellipsis when cut. FolderCaptionLineWidth derives that width from two numbers.
 */
#include "core/session/folder_caption.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"

namespace lumika {
namespace {

// Every character is 10 pixels wide, "…" included.
int tenPerCharacter(const std::string& utf8) { return 10 * static_cast<int>(utf8Length(utf8)); }

// Three known folders under /home/u, shared by both test groups.
ShellFolders homeFolders() {
  ShellFolders f;
  f.pictures = "/home/u/Pictures";
  f.documents = "/home/u/Documents";
  f.desktop = "/home/u/Desktop";
  return f;
}

TEST(AbbreviateFolderPath, KnownFoldersAtTheStartAreNamed) {
  const ShellFolders f = homeFolders();
  struct Case {
    const char* path;
    const char* shown;
  };
  // Matching ignores case and must end on a whole path component, so Picturesque is left as is,
  // and an empty path stays empty.
  for (const Case& c :
       {Case{"/home/u/Pictures/2024", "マイ ピクチャ/2024"},
        Case{"/home/u/Pictures", "マイ ピクチャ"}, Case{"/HOME/U/pictures/a", "マイ ピクチャ/a"},
        Case{"/home/u/Documents/x/y", "マイ ドキュメント/x/y"},
        Case{"/home/u/Desktop/new", "デスクトップ/new"},
        Case{"/home/u/Picturesque", "/home/u/Picturesque"},
        Case{"/media/card/DCIM", "/media/card/DCIM"}, Case{"", ""}}) {
    EXPECT_EQ(AbbreviateFolderPath(c.path, f), c.shown) << c.path;
  }
  // Pictures is tried first even when it lies inside Documents; an unset folder matches nothing.
  ShellFolders nested;
  // The trailing slash on documents still lets /d/b match it.
  nested.documents = "/d/";
  nested.pictures = "/d/My Pictures";
  EXPECT_EQ(AbbreviateFolderPath("/d/My Pictures/a", nested), "マイ ピクチャ/a");
  EXPECT_EQ(AbbreviateFolderPath("/d/b", nested), "マイ ドキュメント/b");
  EXPECT_EQ(AbbreviateFolderPath("/x", ShellFolders{}), "/x");
}

TEST(AbbreviateFolderPath, OldJapaneseNamesAreShownDecoded) {
  // The path is built from CP932 bytes and must come back decoded as UTF-8.
  const std::string cp932 = "/media/" + *utf8ToCp932("写真表");
  EXPECT_EQ(AbbreviateFolderPath(cp932, ShellFolders{}), "/media/写真表");
}

TEST(FitFolderCaption, SplitsIntoFrontAndBackLines) {
  const ShellFolders f = homeFolders();
  struct Case {
    const char* path;
    int lineWidth;
    const char* line1;
    const char* line2;
  };
  // At 10 pixels per character, a 100-pixel line holds 10 characters. An empty path shows a
  // placeholder, and an unused second line is a single space.
  const Case cases[] = {
      {"", 100, "（未設定）", " "},
      {"/home/u/Pictures/trip", 200, "マイ ピクチャ/trip", " "},
      {"abcdefghij", 100, "abcdefghij", " "},  // exactly one line
      {"abcdefghijk", 100, "abcdefghij", "k"},
      // The second line keeps up to eight characters (width - 8 for "…" and the next one).
      {"abcdefghij12345678", 100, "abcdefghij", "12345678"},
      {"abcdefghij123456789", 100, "abcdefghij", "…23456789"},
      {"abcdefghijklmnopqrstuvwxyz0123", 100, "abcdefghij", "…wxyz0123"},
      {"/home/u/Documents/2024年の旅行/北海道", 100, "マイ ドキュメント/", "…年の旅行/北海道"},
      // Nothing fits on the first line.
      {"abc", 5, "（未設定）", "…"},
  };
  for (const Case& c : cases) {
    const FolderCaption caption = FitFolderCaption(c.path, c.lineWidth, f, tenPerCharacter);
    EXPECT_EQ(caption.line1, c.line1) << c.path;
    EXPECT_EQ(caption.line2, c.line2) << c.path;
  }
}

TEST(FitFolderCaption, JoinedFormDropsTheBlankSecondLine) {
  // joined() appends line2 only when it is not the single-space blank.
  EXPECT_EQ((FolderCaption{"abc", " "}.joined()), "abc");
  EXPECT_EQ((FolderCaption{"abc", "…xyz"}.joined()), "abc…xyz");
  // With a first argument of 0, both cases give the second argument less 47. A first argument of
  // 301 gives 150 instead.
  EXPECT_EQ(FolderCaptionLineWidth(0, 211), 164);
  EXPECT_EQ(FolderCaptionLineWidth(0, 146), 99);
  EXPECT_EQ(FolderCaptionLineWidth(301, 211), 150);
}

}  // namespace
}  // namespace lumika
