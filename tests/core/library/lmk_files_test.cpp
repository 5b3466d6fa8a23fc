/*
 * Tests FindLmkFiles, which lists the Lumika-format files kept beside a photo. Each case fills a
 * fresh TempDir with one-byte files, asks for one path and compares the full paths in order: the
 * unnumbered name first, then -001 upward.
 */
#include "core/library/lmk_files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lumika {
namespace {

struct FindCase {
  const char* what;
  std::vector<std::string> present;  // files in the folder
  std::string asked;                 // the path given, relative to the folder
  std::vector<std::string> found;    // expected, in order
};

// Numbers 001 to 018 are tried in turn, with gaps skipped. If -019 is missing, the search stops
// there, so -025 is left out in the first case. With -019 present, numbers up to 999 are tried.
TEST(FindLmkFiles, FollowsTheNamingRuleAndStopsAtAMissing019) {
  const FindCase cases[] = {
      {"numbered files up to 005, no 019",
       {"photo.jpg", "photo_jpg.lmk", "photo_jpg-001.lmk", "photo_jpg-002.lmk",
        "photo_jpg-003.lmk", "photo_jpg-004.lmk", "photo_jpg-005.lmk", "photo_jpg-025.lmk"},
       "photo.jpg",
       {"photo_jpg.lmk", "photo_jpg-001.lmk", "photo_jpg-002.lmk", "photo_jpg-003.lmk",
        "photo_jpg-004.lmk", "photo_jpg-005.lmk"}},
      {"with 019 the search goes on to 999",
       {"photo_jpg-001.lmk", "photo_jpg-019.lmk", "photo_jpg-025.lmk", "photo_jpg-999.lmk"},
       "photo.jpg",
       {"photo_jpg-001.lmk", "photo_jpg-019.lmk", "photo_jpg-025.lmk", "photo_jpg-999.lmk"}},
      {"gaps below 019 do not end the search",
       {"photo_jpg-018.lmk", "photo_jpg-020.lmk"},
       "photo.jpg",
       {"photo_jpg-018.lmk"}},
      {"names match without regard to case; the extension part is built in lower case",
       {"Photo_JPG.LMK", "photo_jpg-002.Lmk", "other_jpg.lmk", "photo_tif.lmk"},
       "Photo.JPG",
       {"Photo_JPG.LMK", "photo_jpg-002.Lmk"}},
      {"a Lumika-format path stands for its source",
       {"my_photo_tif-010.lmk", "my_photo_tif.lmk", "my_photo_tif-001.lmk"},
       "my_photo_tif-010.lmk",
       {"my_photo_tif.lmk", "my_photo_tif-001.lmk", "my_photo_tif-010.lmk"}},
      {"numbers must have three digits and nothing after them",
       {"photo_jpg-1.lmk", "photo_jpg-0001.lmk", "photo_jpg-001.lmk.bak", "photo_jpg-001x.lmk"},
       "photo.jpg",
       {}},
  };
  for (const FindCase& c : cases) {
    // A fresh folder for each case keeps one case's files out of the next.
    test::TempDir dir;
    for (const std::string& name : c.present) dir.write(name, "x");
    std::vector<std::string> expected;
    for (const std::string& name : c.found) expected.push_back(dir.str() + "/" + name);
    EXPECT_EQ(FindLmkFiles(dir.str() + "/" + c.asked), expected) << c.what;
  }
}

// A directory carrying the unnumbered name is not listed, and a folder that does not exist yields
// an empty list.
TEST(FindLmkFiles, AFolderInTheWayOrAMissingFolderGivesNothing) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "photo_jpg.lmk");
  EXPECT_TRUE(FindLmkFiles(dir.str() + "/photo.jpg").empty());
  EXPECT_TRUE(FindLmkFiles(dir.str() + "/gone/photo.jpg").empty());
}

}  // namespace
}  // namespace lumika
