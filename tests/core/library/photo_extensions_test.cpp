/*
 * Tests for PhotoExtensions, the table a file name's extension is checked against to count as a
 * photo. The table starts with seven built-in entries, and each plug-in filter string appends
 * more. Three flags record when a plug-in that is not the program's own claims JPEG, BMP or TIFF.
 * isPhoto lower-cases the name's extension and compares at most its first five characters with
 * every entry, built-in or added. The table stops growing at kMaxEntries.
 */
#include "core/library/photo_extensions.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(PhotoExtensions, BuiltInEntriesInOrder) {
  PhotoExtensions table;
  EXPECT_EQ(table.entries(),
            (std::vector<std::string>{".lmk", ".jpg", ".jpe", ".jpeg", ".bmp", ".tif", ".tiff"}));
  // A fresh table has no plug-ins, so none of the built-in formats is claimed.
  EXPECT_FALSE(table.pluginJpg());
  EXPECT_FALSE(table.pluginBmp());
  EXPECT_FALSE(table.pluginTif());
}

TEST(PhotoExtensions, IsPhotoComparesTheFirstFiveCharactersOfTheLowerCasedExtension) {
  PhotoExtensions table;
  struct Case {
    const char* name;
    bool photo;
  } cases[] =
      {
          {"photo.JPG", true},     {"photo.jpeg2", true},  // cut to ".jpeg"
          {"photo.jp", false},     {"photo", false},         {"photo.TIFF", true},
          {"a_jpg.LMK", true},     {"photo.jpg.txt", false}, {".jpg", true},
          {"photo.tiffany", true},  // ".tiff" after the cut
          {"photo.jpgx", false},    // ".jpgx" is no entry
          {"dir.d/photo", false},
      };
  for (const Case& c : cases) EXPECT_EQ(table.isPhoto(c.name), c.photo) << c.name;
}

TEST(PhotoExtensions, PluginPatternsLoseTheirFirstCharacterAndAreCut) {
  PhotoExtensions table;
  // Patterns are split at semicolons, lose their first character, are lower-cased and are cut to
  // five characters, so "*.webpxyz" becomes ".webp". The empty pattern and the bare "*", which is
  // empty once its first character goes, add nothing: 7 + 3 = 10 entries.
  table.addPluginFilter("*.PNG;*.gif;*.webpxyz;;*");
  table.addPluginFilter("");  // a plug-in without filters adds nothing
  EXPECT_EQ(table.entries().size(), 10u);
  EXPECT_EQ(table.entries()[7], ".png");
  EXPECT_EQ(table.entries()[8], ".gif");
  EXPECT_EQ(table.entries()[9], ".webp");
  EXPECT_TRUE(table.isPhoto("a.Png"));
  EXPECT_TRUE(table.isPhoto("a.webp"));
  // Empty patterns must not make names without an extension photos.
  EXPECT_FALSE(table.isPhoto("README"));
  EXPECT_FALSE(table.pluginJpg());
}

TEST(PhotoExtensions, FlagsRecordPluginsThatClaimBuiltInFormats) {
  PhotoExtensions table;
  table.addPluginFilter("*.JPG;*.jpeg");
  EXPECT_TRUE(table.pluginJpg());
  EXPECT_FALSE(table.pluginBmp());
  table.addPluginFilter("*.bmp;*.tif");
  EXPECT_TRUE(table.pluginBmp());
  EXPECT_TRUE(table.pluginTif());
}

TEST(PhotoExtensions, TheProgramsOwnPluginsAddTheirPatternsButClaimNothing) {
  PhotoExtensions table;
  // The second argument marks the program's own plug-in. All five patterns are appended,
  // duplicates of built-in entries included (7 + 5 = 12), but no flag is set.
  table.addPluginFilter("*.tif;*.tiff;*.jpg;*.bmp;*.xyz", true);
  EXPECT_TRUE(table.isPhoto("a.xyz"));
  EXPECT_EQ(table.entries().size(), 12u);
  EXPECT_FALSE(table.pluginJpg());
  EXPECT_FALSE(table.pluginBmp());
  EXPECT_FALSE(table.pluginTif());
  table.addPluginFilter("*.tif");  // a user's own plug-in still takes TIFF over
  EXPECT_TRUE(table.pluginTif());
}

TEST(PhotoExtensions, HoldsAtMostOneThousandEntries) {
  PhotoExtensions table;
  std::string patterns;
  // 1200 patterns ".x0" to ".x1199" are offered. With 7 built-in entries, only ".x0" to ".x992"
  // (993 patterns) fit below the 1000-entry limit.
  for (int i = 0; i < 1200; ++i) patterns += "*.x" + std::to_string(i) + ";";
  table.addPluginFilter(patterns);
  ASSERT_EQ(table.entries().size(), PhotoExtensions::kMaxEntries);
  EXPECT_EQ(table.entries().back(), ".x992");
  EXPECT_TRUE(table.isPhoto("a.x992"));
  EXPECT_FALSE(table.isPhoto("a.x993"));
  // Once the table is full, a new pattern is dropped whole, so it cannot set a flag either.
  table.addPluginFilter("*.jpg");  // too late: neither added nor flagged
  EXPECT_EQ(table.entries().size(), PhotoExtensions::kMaxEntries);
  EXPECT_FALSE(table.pluginJpg());
}

}  // namespace
}  // namespace lumika
