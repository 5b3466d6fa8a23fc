/*
 * Tests the rotation commands. turnedRight and turnedLeft step a rotation code through 0, 1, 2 and
 * 255, and turnZoomCentre maps a zoom centre into the turned photo. RotateRight, RotateLeft and
 * ReleaseAllEdits update the displayed photo, its list entry, the cached thumbnail and the .dat
 * side file that stores the rotation, reporting to a fake RotateHost. In panorama mode the
 * commands only explain, and a failed write leaves the stored state as it was.
 */
#include "core/thumbs/rotate_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/thumbs/cache_path.h"
#include "core/thumbs/thumbnail_cache.h"
#include "support/exif_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

TEST(RotateCommands, TurnsCycleThroughTheFourCodes) {
  // Right turns go 0, 1, 2, 255 and back to 0. Left turns run the same cycle backward, so 255 is
  // one turn left of 0.
  const uint8_t right[] = {0, 1, 2, 255, 0};
  const uint8_t left[] = {0, 255, 2, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(turnedRight(right[i]), right[i + 1]);
    EXPECT_EQ(turnedLeft(left[i]), left[i + 1]);
  }
  // A code no command writes (a damaged side file) turns to 0.
  EXPECT_EQ(turnedRight(7), 0);
  EXPECT_EQ(turnedLeft(7), 0);
}

TEST(RotateCommands, ZoomCentreTurnsWithThePhoto) {
  struct Case {
    int x, y, w, h;
    bool right;
    int toX, toY;
  };
  // A right turn maps (x, y) in a w by h photo to (h - 1 - y, x), so (10, 20) in 640 by 480
  // becomes (459, 10). A left turn maps it to (y, w - 1 - x), giving (20, 629).
  const Case cases[] = {
      {10, 20, 640, 480, true, 459, 10},  {10, 20, 640, 480, false, 20, 629},
      {0, 0, 640, 480, true, 479, 0},     {639, 479, 640, 480, false, 479, 0},
      {320, 240, 640, 480, true, 239, 320},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    turnZoomCentre(x, y, c.w, c.h, c.right);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.toX, c.toY)) << c.x << "," << c.y;
    // Turning back the other way (the photo is now h x w) returns to the start.
    turnZoomCentre(x, y, c.h, c.w, !c.right);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y));
  }
}

class FakeRotateHost : public RotateHost {
 public:
  bool panoramaMode() const override { return panorama; }
  void refreshStrip() override { ++stripRefreshes; }
  void rerender(bool afterRotation) override { renders.push_back(afterRotation); }
  // busyDepth counts setBusy(true) against setBusy(false), so 0 after a command means every busy
  // call was matched.
  void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
  void showError(const std::string& text) override { errors.push_back(text); }

  bool panorama = false;
  int stripRefreshes = 0;
  int busyDepth = 0;
  std::vector<bool> renders;
  std::vector<std::string> errors;
};

// A photo of configured folder 1 (root data/Pictures), shown from the listed folder.
class RotateTest : public ::testing::Test {
 protected:
  // The photo is entry 1 of the listed folder, which is also its root, and its thumbnail is marked
  // ready. cacheFile and sideFile are where the commands keep its cache.
  RotateTest() {
    root = (dir.path() / "Pictures").string();
    thumbDir = (dir.path() / "Thumbnail").string();
    dir.write("Pictures/a.jpg", "not decoded here");
    list.currentFolder = root;
    list.folderSlot = 1;
    list.append({"a.jpg", "00000000000000"});
    list.entry(1).thumbReady = true;
    photo.fileName = "a.jpg";
    photo.folder = root;
    photo.folderSlot = 1;
    photo.listIndex = 1;
    cacheFile = cacheFilePath(thumbDir, 1, root, root, "a.jpg");
    sideFile = sideFilePath(cacheFile);
  }

  // Each call builds a context over the shared fixture state. The source size is the unturned
  // photo size used to turn a zoom centre.
  RotateContext context() {
    RotateContext c{list, prompter, photo, host};
    c.thumbDir = thumbDir;
    c.slotRoots[1] = root;
    c.sourceWidth = 640;
    c.sourceHeight = 480;
    return c;
  }

  test::TempDir dir;
  std::string root, thumbDir, cacheFile, sideFile;
  PhotoList list;
  DisplayedPhoto photo;
  FakeRotateHost host;
  test::ScriptedPrompter prompter;
};

TEST_F(RotateTest, SideFileFollowsEveryTurnAndGoesAtZero) {
  // Four right turns from 0 visit each code once and end back at 0.
  const uint8_t after[] = {1, 2, 255, 0};
  for (uint8_t rotation : after) {
    // The cache file is written again before each turn so the test can see that every turn deletes
    // it.
    std::ofstream(cacheFile) << "thumbnail";
    RotateContext c = context();
    ASSERT_TRUE(RotateRight(c));
    EXPECT_EQ(photo.rotation, rotation);
    EXPECT_EQ(list.entry(1).rotation, rotation);
    EXPECT_FALSE(list.entry(1).thumbReady);
    list.entry(1).thumbReady = true;
    EXPECT_FALSE(fs::exists(cacheFile)) << "the thumbnail is made again, turned";
    // At code 0 the side file is removed rather than written; otherwise it holds 100 and the code,
    // each line ending in CRLF.
    if (rotation == 0) {
      EXPECT_FALSE(fs::exists(sideFile));
    } else {
      EXPECT_EQ(test::readFile(sideFile), "100\r\n" + std::to_string(rotation) + "\r\n");
      EXPECT_EQ(readSideFileRotation(sideFile), rotation);
    }
  }
  // Each turn gives one strip refresh and one render, not flagged as after rotation because the
  // photo is not zoomed.
  EXPECT_EQ(host.stripRefreshes, 4);
  EXPECT_EQ(host.renders, std::vector<bool>(4, false));
  EXPECT_EQ(host.busyDepth, 0);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TRUE(prompter.shown.empty());

  RotateContext c = context();
  ASSERT_TRUE(RotateLeft(c));
  EXPECT_EQ(photo.rotation, 255);
  EXPECT_EQ(readSideFileRotation(sideFile), 255);
}

TEST_F(RotateTest, OtherFolderPhotoTurnsWithoutSideFile) {
  // Slot 0 puts the photo outside the configured folders. The view and the list entry still turn,
  // but nothing is written under the thumbnail folder, as the loop below checks.
  photo.folderSlot = 0;
  list.folderSlot = 0;
  RotateContext c = context();
  ASSERT_TRUE(RotateLeft(c));
  EXPECT_EQ(photo.rotation, 255);
  EXPECT_EQ(list.entry(1).rotation, 255);
  EXPECT_EQ(host.stripRefreshes, 1);
  EXPECT_EQ(host.renders.size(), 1u);
  for (const auto& e : fs::recursive_directory_iterator(thumbDir))
    EXPECT_FALSE(e.is_regular_file()) << e.path();
}

TEST_F(RotateTest, PhotoOfAnotherFolderTurnsOnlyTheView) {
  // The listed folder is no longer the photo's folder, so its entry and the strip stay unturned.
  // The side file is still written because the photo's slot and root are set.
  list.currentFolder = root + "/sub";
  RotateContext c = context();
  ASSERT_TRUE(RotateRight(c));
  EXPECT_EQ(photo.rotation, 1);
  EXPECT_EQ(list.entry(1).rotation, 0);
  EXPECT_EQ(host.stripRefreshes, 0);
  EXPECT_EQ(readSideFileRotation(sideFile), 1);
}

TEST_F(RotateTest, ZoomedPhotoTurnsItsCentreAndRendersAfterRotation) {
  photo.zoomed = true;
  photo.rotation = 1;  // shown 480 x 640
  photo.zoomCentreX = 100;
  photo.zoomCentreY = 600;
  RotateContext c = context();
  // Turned once, the photo shows as 480 by 640. Another right turn maps the centre (100, 600) to
  // (640 - 1 - 600, 100), and the render is flagged as after rotation.
  ASSERT_TRUE(RotateRight(c));
  EXPECT_EQ(photo.rotation, 2);
  EXPECT_EQ(photo.zoomCentreX, 640 - 1 - 600);
  EXPECT_EQ(photo.zoomCentreY, 100);
  EXPECT_EQ(host.renders, std::vector<bool>{true});
}

TEST_F(RotateTest, PanoramaModeOnlyExplains) {
  // In panorama mode both commands return false and only show kPanoramaEditLines, leaving
  // rotation, render and side file untouched.
  host.panorama = true;
  RotateContext c = context();
  EXPECT_FALSE(RotateRight(c));
  EXPECT_FALSE(RotateLeft(c));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].lines, kPanoramaEditLines);
  EXPECT_EQ(photo.rotation, 0);
  EXPECT_TRUE(host.renders.empty());
  EXPECT_FALSE(fs::exists(sideFile));
}

TEST_F(RotateTest, UnwritableCacheEndsTheTurnWithTheErrorAndKeepsTheStoredRotation) {
  RotateContext c = context();
  ASSERT_TRUE(RotateRight(c));  // side file holds 1
  host.renders.clear();
  host.stripRefreshes = 0;
  list.entry(1).thumbReady = true;
  // A folder where the side file should be replaced cannot be written over, whoever runs the
  // test; a read-only cache folder as well, for a user without the right to ignore it.
  const fs::path side(sideFile);
  fs::remove(side);
  fs::create_directories(side / "in-the-way");
  fs::permissions(side.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  RotateContext again = context();
  // The failed turn returns false and reports one error naming the side file. Rotation, list entry
  // and thumbReady keep their earlier values, and no render or strip refresh follows.
  EXPECT_FALSE(RotateRight(again));
  // Permissions are restored before the assertions, so the temporary folder can still be removed
  // if an assertion below ends the test.
  fs::permissions(side.parent_path(), fs::perms::owner_all);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find(sideFile), std::string::npos) << host.errors[0];
  EXPECT_EQ(photo.rotation, 1);
  EXPECT_EQ(list.entry(1).rotation, 1);
  EXPECT_TRUE(list.entry(1).thumbReady);
  EXPECT_TRUE(host.renders.empty()) << "the view is not rendered again";
  EXPECT_EQ(host.stripRefreshes, 0);
  EXPECT_TRUE(fs::is_directory(side / "in-the-way"));
}

TEST_F(RotateTest, CameraTurnedPhotoTurnedBackKeepsZero) {
  // The photo's Exif block says it was held turned right (6).
  test::TiffWriter w(false);
  // Tag 0x0112 is the Exif Orientation item, written as one SHORT value.
  w.directory({{0x0112, 3, 1, 6}});
  dir.write("Pictures/a.jpg", test::jpegWithExif(w.bytes()));
  photo.rotation = 1;
  RotateContext c = context();
  c.exifRotation = true;
  // With exifRotation on, turning left from 1 gives 0, yet the side file stays and holds 0.
  ASSERT_TRUE(RotateLeft(c));
  EXPECT_EQ(photo.rotation, 0);
  EXPECT_EQ(readSideFileRotation(sideFile), 0);
  EXPECT_TRUE(fs::exists(sideFile));
  // Without the Exif item, back to 0 leaves no side file.
  c.exifRotation = false;
  ASSERT_TRUE(RotateRight(c));
  ASSERT_TRUE(RotateLeft(c));
  EXPECT_FALSE(fs::exists(sideFile));
}

TEST_F(RotateTest, ReleaseAllEditsKeepsCommentAndStoredRotation) {
  RotateContext c = context();
  ASSERT_TRUE(RotateRight(c));
  host.renders.clear();
  photo.comment = "夏の海";
  photo.brightness = 30;
  photo.contrast = 300;
  photo.sharpness = 4;
  photo.effect = 2;
  photo.zoomed = true;
  // ReleaseAllEdits resets the view's rotation, brightness, contrast (to 256), sharpness, effect
  // and zoom, then renders once. It leaves the comment, the list entry's rotation and the side
  // file alone.
  ReleaseAllEdits(c);
  EXPECT_EQ(photo.rotation, 0);
  EXPECT_EQ(photo.brightness, 0);
  EXPECT_EQ(photo.contrast, 256);
  EXPECT_EQ(photo.sharpness, 0);
  EXPECT_EQ(photo.effect, 0);
  EXPECT_FALSE(photo.zoomed);
  EXPECT_EQ(photo.comment, "夏の海");
  EXPECT_EQ(host.renders, std::vector<bool>{false});
  EXPECT_EQ(list.entry(1).rotation, 1);
  EXPECT_EQ(readSideFileRotation(sideFile), 1);

  // In panorama mode it changes nothing and shows its usual lines with one more line added at the
  // end.
  host.panorama = true;
  photo.effect = 3;
  ReleaseAllEdits(c);
  EXPECT_EQ(photo.effect, 3);
  ASSERT_EQ(prompter.shown.size(), 1u);
  MessageLines panoramaLines = kReleaseAllEditsLines;
  panoramaLines.push_back("パノラマモード時には、使用できません。");
  EXPECT_EQ(prompter.shown[0].lines, panoramaLines);
}

}  // namespace
}  // namespace lumika
