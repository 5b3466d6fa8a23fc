/*
 * Tests for PhotoSource, which resolves a library entry to the file to open and to the photo
 * behind it. For a Lumika ".lmk" file named like "y_jpg-001.lmk", that photo is "y.jpg" in the
 * same folder. An entry whose path runs through a ZIP archive is extracted into the given
 * temporary folder, and its files are deleted when the source is destroyed. An entry that cannot
 * be found keeps its own path as both file and photo file. A path through a ".zip" file that
 * cannot be read names that file in badArchive.
 */
#include "core/library/photo_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/library/zip_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(PhotoSource, ExtractedMembersLiveAsLongAsTheSource) {
  TempDir dir;
  const std::string zip = (dir.path() / "trip.zip").string();
  test::writeZip(
      zip, {{"day1/x.jpg", "photo x"}, {"day1/y_jpg-001.lmk", "edits"}, {"day1/y.jpg", "photo y"}});
  // Extracted members keep their folder inside the archive, so the files appear under Temp/day1.
  const std::string temp = (dir.path() / "data" / "Temp").string();  // made when first needed
  {
    // Opening the ".lmk" member extracts two files: the member itself, and the photo "y.jpg"
    // derived from its name. Both must be gone once the scope ends.
    const PhotoSource source(zip + "/day1/y_jpg-001.lmk", temp);
    ASSERT_TRUE(source.found());
    EXPECT_TRUE(source.fromArchive());
    EXPECT_TRUE(source.isLmk());
    EXPECT_EQ(source.file(), temp + "/day1/y_jpg-001.lmk");
    EXPECT_EQ(source.photoFile(), temp + "/day1/y.jpg");
    EXPECT_EQ(test::readFile(source.file()), "edits");
    EXPECT_EQ(test::readFile(source.photoFile()), "photo y");
  }
  EXPECT_FALSE(fs::exists(temp + "/day1/y_jpg-001.lmk"));
  EXPECT_FALSE(fs::exists(temp + "/day1/y.jpg"));
  {
    // A plain photo member is both file and photo file, so only one file is extracted.
    const PhotoSource source(zip + "/day1/x.jpg", temp);
    EXPECT_EQ(source.photoFile(), temp + "/day1/x.jpg");
    EXPECT_EQ(test::readFile(source.file()), "photo x");
  }
  EXPECT_FALSE(fs::exists(temp + "/day1/x.jpg"));
}

TEST(PhotoSource, WhatEachKindOfEntryGives) {
  TempDir dir;
  const std::string root = dir.str();
  dir.write("photos/a.jpg", "plain");
  dir.write("photos/b_jpg.lmk", "edits");
  dir.write("fake.zip", "no archive at all");
  test::writeZip(root + "/real.zip", {{"in/a.jpg", "member"}});
  test::writeZip(root + "/real.cbz", {{"a.jpg", "member"}});
  const std::string temp = root + "/Temp";
  struct Case {
    std::string entry;
    bool found;
    std::string file, photoFile, badArchive;
  } cases[] = {
      {root + "/photos/a.jpg", true, root + "/photos/a.jpg", root + "/photos/a.jpg", ""},
      {root + "/photos/b_jpg.lmk", true, root + "/photos/b_jpg.lmk", root + "/photos/b.jpg", ""},
      {root + "/photos/gone.jpg", false, root + "/photos/gone.jpg", root + "/photos/gone.jpg", ""},
      {root + "/real.zip/in/gone.jpg", false, root + "/real.zip/in/gone.jpg",
       root + "/real.zip/in/gone.jpg", ""},
      {root + "/real.cbz/a.jpg", false, root + "/real.cbz/a.jpg", root + "/real.cbz/a.jpg", ""},
      {root + "/fake.zip/in/a.jpg", false, root + "/fake.zip/in/a.jpg", root + "/fake.zip/in/a.jpg",
       root + "/fake.zip"},
  };
  // No case yields a found archive member, so fromArchive stays false throughout. The ".cbz" path
  // is treated as an ordinary missing file and leaves badArchive empty. The unreadable "fake.zip"
  // is named in badArchive, while the entry itself counts as not found.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const PhotoSource source(c.entry, temp);
    EXPECT_EQ(source.found(), c.found);
    EXPECT_FALSE(source.fromArchive());
    EXPECT_EQ(source.file(), c.file);
    EXPECT_EQ(source.photoFile(), c.photoFile);
    EXPECT_EQ(source.badArchive(), c.badArchive);
  }
  // Nothing was extracted, so nothing was left behind.
  EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
}

}  // namespace
}  // namespace lumika
