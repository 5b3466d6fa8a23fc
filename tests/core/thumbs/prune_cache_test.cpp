/*
 * Tests thumbnail-cache pruning. cachedPhotoName maps a cache file name back to its photo's name.
 * pruneThumbnailCache takes the cache folder and the configured roots in slot order; it drops the
 * cache trees of unset or changed roots and the files of photos that are gone. The last test
 * prunes through MainSession::closeQuery, which does so only when the stored prune month is
 * earlier than today's.
 */
#include "core/thumbs/prune_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/session/main_session.h"
#include "core/thumbs/cache_path.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(PruneCache, PhotoNamesOfCacheFiles) {
  // The last underscore splits name from extension, the cache extension is dropped, and the
  // extension's case is kept: x_jpg_lmk.bmp gives x_jpg.lmk.
  EXPECT_EQ(cachedPhotoName("a_jpg.bmp"), "a.jpg");
  EXPECT_EQ(cachedPhotoName("a_JPG.dat"), "a.JPG");
  EXPECT_EQ(cachedPhotoName("my_photo_jpeg.bmp"), "my_photo.jpeg");
  EXPECT_EQ(cachedPhotoName("x_jpg_lmk.bmp"), "x_jpg.lmk");
  // A name with no underscore before the cache extension maps to the empty string.
  EXPECT_EQ(cachedPhotoName("ab.bmp"), "");
  EXPECT_EQ(cachedPhotoName("x.bmp"), "");
}

class PruneCacheTest : public ::testing::Test {
 protected:
  std::string thumb() const { return (data.path() / "Thumbnail").string(); }
  // Paths are taken relative to the Thumbnail folder inside the data directory.
  bool has(const std::string& rel) const { return fs::exists(data.path() / "Thumbnail" / rel); }
  TempDir data, photos;
};

TEST_F(PruneCacheTest, UnsetOrChangedRootLosesItsWholeCache) {
  data.write("Thumbnail/01/Photos/a_jpg.bmp", "x");
  data.write("Thumbnail/02/Photos/a_jpg.bmp", "x");
  data.write("Thumbnail/03/home/a_jpg.bmp", "x");
  fs::create_directories(photos.path() / "Other");
  photos.write("Photos/a.jpg", "x");
  // Slots 1 to 3 map to the folders 01 to 03, and each slot's cache sits under its root's last
  // path name. Slot 2's root is named Other, so its Photos cache does not match.
  pruneThumbnailCache(thumb(), {"", (photos.path() / "Other").string(), "/"});
  EXPECT_FALSE(has("01/Photos"));  // slot 1 unset
  EXPECT_FALSE(has("02/Photos"));  // slot 2 now names another folder
  EXPECT_FALSE(has("03/home"));    // "/" has no name to keep
  // Only the subtree under a slot folder is removed; the slot folder itself stays.
  EXPECT_TRUE(has("01"));
}

TEST_F(PruneCacheTest, GonePhotosLoseTheirFilesAndEmptiedFoldersGo) {
  const std::string root = (photos.path() / "Photos").string();
  photos.write("Photos/a.jpg", "x");
  photos.write("Photos/sub/keep.JPG", "x");
  fs::create_directories(photos.path() / "Photos/empty");
  photos.write("Photos/trip.zip", "zip bytes");
  // Each cache file is matched to a photo under the root by relative folder and cachedPhotoName. A
  // missing photo loses both its .bmp and .dat files.
  for (const char* f :
       {"a_jpg.bmp", "a_jpg.dat", "b_jpg.bmp", "b_jpg.dat", "stray.bmp", "sub/keep_JPG.bmp",
        "sub/gone_jpg.bmp", "empty/c_jpg.bmp", "vanished/d_jpg.bmp", "trip.zip/day1/e_jpg.bmp"})
    data.write(std::string("Thumbnail/01/Photos/") + f, "x");
  // Only slot 1 is set, so only 01 is checked against photos.
  pruneThumbnailCache(thumb(), {root, "", ""});
  EXPECT_TRUE(has("01/Photos/a_jpg.bmp"));
  EXPECT_TRUE(has("01/Photos/a_jpg.dat"));
  EXPECT_FALSE(has("01/Photos/b_jpg.bmp"));
  EXPECT_FALSE(has("01/Photos/b_jpg.dat"));
  EXPECT_FALSE(has("01/Photos/stray.bmp"));
  EXPECT_TRUE(has("01/Photos/sub/keep_JPG.bmp"));
  EXPECT_FALSE(has("01/Photos/sub/gone_jpg.bmp"));
  EXPECT_FALSE(has("01/Photos/empty"));                   // its only file went, then the folder
  EXPECT_FALSE(has("01/Photos/vanished"));                // no counterpart at all
  EXPECT_TRUE(has("01/Photos/trip.zip/day1/e_jpg.bmp"));  // an archive is not looked into
}

// A root whose own name also occurs earlier in its path ("a" in "data"): the cache made for
// its photos is the one the pruning expects, and it stays.
TEST_F(PruneCacheTest, CacheOfARootWhoseNameOccursEarlierSurvivesThePruning) {
  const std::string root = (photos.path() / "data/a").string();
  photos.write("data/a/trip/p.jpg", "x");
  // The path joins the slot folder, the root's last name, the folder relative to the root, and the
  // photo name with its dot turned to an underscore plus .bmp.
  const std::string cached = cacheFilePath(thumb(), 1, root, root + "/trip", "p.jpg");
  EXPECT_EQ(cached, thumb() + "/01/a/trip/p_jpg.bmp");
  data.write("Thumbnail/01/a/trip/p_jpg.bmp", "x");
  pruneThumbnailCache(thumb(), {root, "", ""});
  EXPECT_TRUE(has("01/a/trip/p_jpg.bmp"));
}

// Closing the program prunes once in a month later than the stored one.
TEST_F(PruneCacheTest, FirstCloseOfANewMonthPrunes) {
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
  const std::string root = (photos.path() / "Photos").string();
  fs::create_directories(root);
  StartupEnvironment env;
  env.screenWidth = 1920;
  env.screenHeight = 1080;
  env.designWidth = 1016;
  env.designHeight = 697;
  env.today = {2026, 12, 14};
  // Both runs use the same day. A stored month equal to the current one leaves the stale file, and
  // an earlier month lets the close prune it.
  for (const std::string stored : {"202612", "202611"}) {
    // A fresh session for each run, sharing one data folder.
    MainSession s(platform, prompter, data.str());
    s.create(env);
    s.settings.folder = {root, "", ""};
    s.settings.lastPruneMonth = stored;
    // The stale file is written again on every run because an earlier run may have pruned it.
    data.write("Thumbnail/01/Photos/gone_jpg.bmp", "x");
    // closeQuery returns true, letting the close go ahead, and the pruning happens inside it.
    ASSERT_TRUE(s.closeQuery({0, 0}));
    EXPECT_EQ(has("01/Photos/gone_jpg.bmp"), stored == "202612") << stored;
  }
}

}  // namespace
}  // namespace lumika
