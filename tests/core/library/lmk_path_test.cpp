/*
 * Checks that lmkSourcePath recovers the photo path from a Lumika-format name, and that
 * lowerExtension lower-cases the last extension.
 */
#include "core/library/lmk_path.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"

namespace lumika {
namespace {

TEST(LmkSourcePath, NamesThePhotoBesideTheLumikaFile) {
  // The damu cases show that such a trailing byte is not taken as the separator before the
  // extension.
  const std::string damu = utf8ToCp932("ダム").value();  // second byte of ダ is "_"
  struct Case {
    std::string path, want;
  } cases[] = {
      {"/p/IMG_0001_jpg-002.lmk", "/p/IMG_0001.jpg"},
      {"/p/IMG_0001_jpg.lmk", "/p/IMG_0001.jpg"},
      {"/p/IMG_0001_JPG.LMK", "/p/IMG_0001.JPG"},
      {"a_b_jpg.lmk", "a_b.jpg"},
      {"/p/a_tif-1-2.lmk", "/p/a.tif-1"},
      {"/p/plain.lmk", "/p/plain.lmk"},
      {"/p/x.jpg", "/p/x.jpg"},
      {"/p/x_jpg.lmk2", "/p/x_jpg.lmk2"},
      {"/p_q/x.lmk", "/p_q/x.lmk"},
      {"/p/" + damu + ".lmk", "/p/" + damu + ".lmk"},
      {"/p/" + damu + "_jpg.lmk", "/p/" + damu + ".jpg"},
      {"/p/写真_jpg-1.lmk", "/p/写真.jpg"},
  };
  // Only the part after the last "-" is dropped, so a_tif-1-2 names a.tif-1. Names without "_" or
  // not ending in .lmk come back unchanged.
  for (const Case& c : cases) EXPECT_EQ(lmkSourcePath(c.path), c.want) << c.path;
}

TEST(LowerExtension, TakesTheLastDotOfTheLastComponent) {
  EXPECT_EQ(lowerExtension("/a.b/IMG.JpEg"), ".jpeg");
  EXPECT_EQ(lowerExtension("/a.b/noext"), "");
  EXPECT_EQ(lowerExtension("x.tar.GZ"), ".gz");
}

}  // namespace
}  // namespace lumika
