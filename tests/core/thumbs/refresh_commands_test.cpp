/*
 * Tests the thumbnail refresh commands against a temporary Thumbnail folder, a scripted prompter
 * and a recording RefreshHost. refreshThumbnail deletes the cache file of the displayed photo, or
 * of every panorama panel, but keeps its .dat side file. It then rescans and finds the selection
 * again by name. refreshAllThumbnails asks before deleting the current folder's whole cache tree,
 * then rescans; with nothing to work on, each command shows its help lines.
 */
#include "core/thumbs/refresh_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/thumbs/cache_path.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class RefreshTest : public ::testing::Test {
 protected:
  // Slot 1 has root /pics/Photos and the current folder is trip below it, so cache files land
  // under Thumbnail/01/Photos/trip.
  RefreshTest() {
    list.currentFolder = root + "/trip";
    list.folderSlot = 1;
    context.thumbDir = thumb;
    context.slotRoots[1] = root;
    context.platform = &platform;
    context.host = &host;
  }
  std::string cacheOf(const std::string& folder, const std::string& name) {
    return cacheFilePath(thumb, 1, root, folder, name);
  }

  TempDir data;
  std::string thumb = (data.path() / "Thumbnail").string();
  std::string root = "/pics/Photos";
  PhotoList list;
  test::ScriptedPrompter prompter;
  test::FakePlatform platform;
  std::vector<std::string> names;
  int scans = 0, redraws = 0;
  struct RecordingHost : RefreshHost {
    explicit RecordingHost(RefreshTest& t) : t(t) {}
    // scan rebuilds the list from names, so a test sets names before a command to choose what the
    // rescan finds; position starts again at 1.
    void scan() override {
      ++t.scans;
      t.list.clear();
      for (const auto& n : t.names) t.list.append({n, "00000000000000"});
      t.list.position = 1;
    }
    void redrawStrips() override { ++t.redraws; }
    RefreshTest& t;
  } host{*this};
  RefreshContext context{list, prompter};
};

TEST_F(RefreshTest, OnePhotoLosesItsCacheFileButKeepsItsSideFileAndTheSelection) {
  const std::string file = cacheOf(list.currentFolder, "b.jpg");
  data.write("Thumbnail/01/Photos/trip/b_jpg.bmp", "x");
  data.write("Thumbnail/01/Photos/trip/b_jpg.dat", "100\r\n1\r\n");
  data.write("Thumbnail/01/Photos/trip/a_jpg.bmp", "x");
  DisplayedPhoto shown;
  shown.fileName = "b.jpg";
  shown.folder = list.currentFolder;
  shown.folderSlot = 1;
  context.displayed = &shown;
  names = {"a.jpg", "b.jpg"};
  // An initial scan of a.jpg and b.jpg, with b.jpg selected as entry 2, sets up the state the
  // refresh must restore.
  host.scan();
  list.setPosition(2);
  // The rescan finds B.JPG at entry 3: a new name ahead of it shifts its index, and its case
  // differs.
  names = {"0.jpg", "a.jpg", "B.JPG"};
  refreshThumbnail(context);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(sideFilePath(file)));
  EXPECT_TRUE(fs::exists(cacheOf(list.currentFolder, "a.jpg")));
  // A displayed photo is present, so no help prompt appears.
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(list.position, 3);  // the same name, found again ignoring case
  EXPECT_EQ(list.slotPosition[1], 3);
  EXPECT_EQ(redraws, 1);

  // The name gone: the last entry; the list empty: 0.
  names = {"x.jpg", "y.jpg"};
  refreshThumbnail(context);
  EXPECT_EQ(list.position, 2);
  names = {};
  refreshThumbnail(context);
  EXPECT_EQ(list.position, 0);
}

TEST_F(RefreshTest, WithoutAPhotoTheHelpComesFirstAndPanoramaPanelsAreAllRefreshed) {
  names = {"a.jpg"};
  // With context.displayed unset, the help is shown and a scan still runs.
  refreshThumbnail(context);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, kRefreshThumbnailHelpLines);
  EXPECT_EQ(scans, 1);

  std::array<DisplayedPhoto, 5> panels;
  for (int k = 1; k <= 2; ++k) {
    panels[k].fileName = "p" + std::to_string(k) + ".jpg";
    panels[k].folder = list.currentFolder;
    panels[k].folderSlot = 1;
    data.write("Thumbnail/01/Photos/trip/p" + std::to_string(k) + "_jpg.bmp", "x");
  }
  DisplayedPhoto shown = panels[1];
  context.displayed = &shown;
  context.panels = &panels;
  // With panorama set and panels given, each filled panel's photo (1 and 2 here) loses its cache,
  // not only the displayed one.
  context.panorama = true;
  refreshThumbnail(context);
  EXPECT_FALSE(fs::exists(cacheOf(list.currentFolder, "p1.jpg")));
  EXPECT_FALSE(fs::exists(cacheOf(list.currentFolder, "p2.jpg")));
}

TEST_F(RefreshTest, WholeFolderAsksThenDeletesItsCacheWithSubfolders) {
  data.write("Thumbnail/01/Photos/trip/a_jpg.bmp", "x");
  data.write("Thumbnail/01/Photos/trip/a_jpg.dat", "100\r\n1\r\n");
  data.write("Thumbnail/01/Photos/trip/sub/c_jpg.bmp", "x");
  data.write("Thumbnail/01/Photos/other/d_jpg.bmp", "x");

  // Before startup has finished, refreshAllThumbnails does nothing, not even prompt.
  context.started = false;
  refreshAllThumbnails(context);
  EXPECT_TRUE(prompter.shown.empty());
  context.started = true;

  // Answer 2 declines the Yes/No question, so nothing is deleted and no scan runs.
  prompter.answers = {2};
  refreshAllThumbnails(context);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, test::ShownWindow::kYesNo);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"現在選択しているフォルダ「trip」",
                          "のサムネイル表示（キャッシュ）を全て更新します。",
                          "写真の回転情報も初期化されます。"}));
  EXPECT_TRUE(fs::exists(data.path() / "Thumbnail/01/Photos/trip/a_jpg.bmp"));
  EXPECT_EQ(scans, 0);

  // Answer 1 accepts. The trip tree goes together with its sub folder, the sibling other stays,
  // and one scan and one redraw follow.
  prompter.answers = {1};
  names = {"a.jpg"};
  refreshAllThumbnails(context);
  EXPECT_FALSE(fs::exists(data.path() / "Thumbnail/01/Photos/trip"));
  EXPECT_TRUE(fs::exists(data.path() / "Thumbnail/01/Photos/other/d_jpg.bmp"));
  EXPECT_EQ(scans, 1);
  EXPECT_EQ(redraws, 1);
  // The slot's remembered position follows the rescanned position 1.
  EXPECT_EQ(list.slotPosition[1], 1);

  // With no current folder, the command only shows its help.
  list.currentFolder.clear();
  refreshAllThumbnails(context);
  EXPECT_EQ(prompter.shown.back().lines, kRefreshFolderHelpLines);
}

}  // namespace
}  // namespace lumika
