#include "core/thumbs/cache_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace lumika {
namespace {

TEST(CacheFilePath, TableOfRootsFoldersAndNames) {
  test::TempDir dir;
  const std::string thumb = dir.str() + "/Thumbnail";
  struct Case {
    int slot;
    const char* root;
    const char* folder;
    const char* name;
    const char* expected;  // below thumb
  } cases[] = {
      // The example: root D:\Photos, folder D:\Photos\trip, IMG_0001.JPG.
      {1, "/d/Photos", "/d/Photos/trip", "IMG_0001.JPG", "/01/Photos/trip/IMG_0001_JPG.bmp"},
      {2, "/d/Photos", "/d/Photos", "a.jpeg", "/02/Photos/a_jpeg.bmp"},
      {3, "/d/Photos/", "/d/Photos/x/y", "b.Tif", "/03/Photos/x/y/b_Tif.bmp"},
      // "/" plays the drive root: its leaf is empty and the whole folder is kept.
      {1, "/", "/home/u/pics", "c.jpg", "/01/home/u/pics/c_jpg.bmp"},
      // The leaf is taken where the root ends, even when its text occurs earlier in the path
      // ("a" is in "data" too).
      {1, "/data/a", "/data/a/trip", "x.jpg", "/01/a/trip/x_jpg.bmp"},
      {2, "/data/a/", "/data/a", "x.jpg", "/02/a/x_jpg.bmp"},
      {3, "/photos/Photos", "/photos/Photos/Photos", "x.jpg", "/03/Photos/Photos/x_jpg.bmp"},
      // A folder outside its root: the first occurrence of the leaf, wherever it is.
      {1, "/d/Photos", "/e/Photos2/Photos", "d.jpg", "/01/Photos2/Photos/d_jpg.bmp"},
      // An archive location is a folder like any other.
      {1, "/d/Photos", "/d/Photos/trip.zip/day1", "e.jpg", "/01/Photos/trip.zip/day1/e_jpg.bmp"},
      // The first ":" becomes the full-width colon; names without a dot get an empty ext.
      {1, "/d/Photos", "/d/Photos/a:b:c", "noext", "/01/Photos/a：b:c/noext_.bmp"},
      {1, "/d/Photos", "/d/Photos", "x.y_jpg.lmk", "/01/Photos/x.y_jpg_lmk.bmp"},
  };
  for (const Case& c : cases) {
    const std::string got = cacheFilePath(thumb, c.slot, c.root, c.folder, c.name);
    EXPECT_EQ(got, thumb + c.expected) << c.folder << " " << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(got).parent_path())) << got;
  }
  EXPECT_EQ(sideFilePath(thumb + "/01/Photos/a_jpg.bmp"), thumb + "/01/Photos/a_jpg.dat");
}

TEST(CacheFilePath, NoCacheWithoutAUsableCacheFolder) {
  EXPECT_EQ(cacheFilePath("", 1, "/d/Photos", "/d/Photos/trip", "a.jpg"), "");
  EXPECT_EQ(cacheFolderPath("", 1, "/d/Photos", "/d/Photos/trip"), "");
}

TEST(CacheFilePath, ExpectedNamesOfRoots) {
  EXPECT_EQ(rootLeafName("/d/Photos"), "Photos");
  EXPECT_EQ(rootLeafName("/d/Photos/"), "Photos");
  EXPECT_EQ(rootLeafName("/"), "");
  EXPECT_EQ(rootLeafName(""), "");
  EXPECT_EQ(rootLeafName("D:"), "D：");
}

}  // namespace
}  // namespace lumika
