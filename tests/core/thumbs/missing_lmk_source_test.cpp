/*
 * Tests how .lmk files follow a source photo that has moved, and the dialog flow MissingLmkSource
 * runs when an .lmk's source is missing. The first test checks name mapping and moving on disk
 * without overwriting. The fixture gives MissingLmkSource a scripted prompter, where 1 is yes and
 * 2 is no, a fake platform with a trash, and a fake host that records the file chooser, reloads
 * and opened paths. The flow either locates the photo and moves the .lmk after it, or offers to
 * trash the .lmk together with its thumbnail cache entries.
 */
#include "core/thumbs/missing_lmk_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/library/lmk_relocate.h"
#include "core/thumbs/cache_path.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

TEST(RelocateLmkFiles, NamesFollowTheChosenFileAndNothingIsOverwritten) {
  // The new name is the chosen file's name with its last dot turned into "_", plus the old
  // numbered suffix; x.y.tif keeps its first dot.
  EXPECT_EQ(relocatedLmkPath("/a/photo_jpg-002.lmk", "/a/photo.jpg", "/b/new.JPG"),
            "/b/new_JPG-002.lmk");
  EXPECT_EQ(relocatedLmkPath("/a/photo_jpg.lmk", "/a/photo.jpg", "/b/x.y.tif"), "/b/x.y_tif.lmk");

  test::TempDir dir;
  dir.write("old/photo_jpg.lmk", "base");
  dir.write("old/photo_jpg-001.lmk", "one");
  dir.write("old/photo_jpg-002.lmk", "two");
  dir.write("new/shot_jpg-001.lmk", "already there");
  // Of the three old files, the base and -002 move, while -001 stays in old because
  // new/shot_jpg-001.lmk already exists and is left as it was.
  const LmkRelocateResult r = relocateLmkFiles((dir.path() / "old/photo.jpg").string(),
                                               (dir.path() / "new/shot.jpg").string());
  EXPECT_EQ(r.moved.size(), 2u);
  ASSERT_EQ(r.kept.size(), 1u);
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(test::readFile(dir.path() / "new/shot_jpg.lmk"), "base");
  EXPECT_EQ(test::readFile(dir.path() / "new/shot_jpg-002.lmk"), "two");
  EXPECT_EQ(test::readFile(dir.path() / "new/shot_jpg-001.lmk"), "already there");
  EXPECT_EQ(test::readFile(dir.path() / "old/photo_jpg-001.lmk"), "one");
  EXPECT_FALSE(fs::exists(dir.path() / "old/photo_jpg.lmk"));
}

// Stands in for the window: chooseFile records its three arguments and returns chosen, which is
// empty by default as if the chooser were cancelled.
class FakeMissingHost : public MissingSourceHost {
 public:
  std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                        const std::string& fileName) override {
    asked = {title, folder, fileName};
    return chosen;
  }
  void reloadKeepingPosition() override { ++reloads; }
  void openPhotoPath(const std::string& path) override { opened.push_back(path); }

  std::optional<std::string> chosen;
  std::array<std::string, 3> asked;
  int reloads = 0;
  std::vector<std::string> opened;
};

class MissingSourceTest : public ::testing::Test {
 protected:
  // The .lmk sits in old/ beside photo.jpg, which is never created, so its source is missing in
  // every test.
  MissingSourceTest() {
    folders[0] = dir.str();
    list.currentFolder = dir.str() + "/old";
    list.folderSlot = 1;
    lmk = dir.write("old/photo_jpg-002.lmk", "x").string();
    source = dir.str() + "/old/photo.jpg";
    missing.thumbDir = dir.str() + "/Thumbnail";
    missing.configuredFolders = &folders;
  }

  test::TempDir dir;
  std::array<std::string, 3> folders;
  PhotoList list;
  test::ScriptedPrompter prompter;
  test::FakePlatform platform;
  FakeMissingHost host;
  // Declared after the objects it takes by reference; thumbDir and configuredFolders are set in
  // the constructor body.
  MissingLmkSource missing{list, prompter, platform, host};
  std::string lmk, source;
};

TEST_F(MissingSourceTest, LocatingMovesTheFilesAndOpensTheChosenFolder) {
  dir.write("new/shot.jpg", "photo");
  host.chosen = dir.str() + "/new/shot.jpg";
  // A single yes to the question whether to locate the photo; the chooser then returns shot.jpg.
  prompter.answers = {1};
  EXPECT_TRUE(missing.sourceMissing(lmk, source, "photo_jpg-002.lmk"));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"元の画像ファイル", "photo.jpg", "が存在しません。",
                          "元の画像ファイルのある場所を指定しますか？"}));
  EXPECT_EQ(host.asked[0], "「photo_jpg-002.lmk」の元画像ファイルを指定");
  EXPECT_EQ(host.asked[1], list.currentFolder);
  EXPECT_EQ(host.asked[2], "photo.jpg");
  // The .lmk is renamed after shot.jpg and the host opens it in the new folder; the list ignores
  // its next change, since the move changed the shown folder.
  EXPECT_EQ(host.opened, std::vector<std::string>{dir.str() + "/new/shot_jpg-002.lmk"});
  EXPECT_TRUE(list.ignoreNextChange);
  EXPECT_FALSE(fs::exists(lmk));
}

// Nothing moved out of the shown folder: the next change made there by another program is
// still reported.
TEST_F(MissingSourceTest, LocatingThatMovesNothingLetsTheNextChangeBeSeen) {
  dir.write("new/shot.jpg", "photo");
  dir.write("new/shot_jpg-002.lmk", "someone else's");
  host.chosen = dir.str() + "/new/shot.jpg";
  prompter.answers = {1};
  EXPECT_FALSE(missing.sourceMissing(lmk, source, "photo_jpg-002.lmk"));
  EXPECT_TRUE(fs::exists(lmk));
  EXPECT_FALSE(list.ignoreNextChange);
}

TEST_F(MissingSourceTest, CancelOrNoTwiceLeavesEverything) {
  // Yes, but chosen is unset, so the chooser returns nothing and the call ends without a second
  // question.
  prompter.answers = {1};  // yes, then the dialog is cancelled
  EXPECT_FALSE(missing.sourceMissing(lmk, source, "photo_jpg-002.lmk"));
  // No to locating, then no to trashing: two more dialogs, three in all.
  prompter.answers = {2, 2};
  EXPECT_FALSE(missing.sourceMissing(lmk, source, "photo_jpg-002.lmk"));
  EXPECT_EQ(prompter.shown.size(), 3u);
  EXPECT_TRUE(fs::exists(lmk));
  EXPECT_TRUE(platform.trashed.empty());
  EXPECT_TRUE(host.opened.empty());
  EXPECT_EQ(host.reloads, 0);
}

TEST_F(MissingSourceTest, TrashTakesTheFileWithItsCacheEntries) {
  // The thumbnail and its side file are made at the paths the code computes for this .lmk, so the
  // trash step can be seen removing them.
  const std::string cache =
      cacheFilePath(missing.thumbDir, 1, dir.str(), list.currentFolder, "photo_jpg-002.lmk");
  dir.write(fs::relative(cache, dir.path()).string(), "bmp");
  dir.write(fs::relative(sideFilePath(cache), dir.path()).string(), "100\r\n1\r\n");
  platform.trashDir = dir.path() / "trash";
  // No to locating, yes to trashing; the second dialog is the trash question checked below.
  prompter.answers = {2, 1};
  EXPECT_TRUE(missing.sourceMissing(lmk, source, "photo_jpg-002.lmk"));
  EXPECT_EQ(prompter.shown[1].lines,
            (MessageLines{"Lumika形式ファイル", "photo_jpg-002.lmk", "をごみ箱へ移動しますか？"}));
  EXPECT_EQ(platform.trashed, std::vector<std::string>{lmk});
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_FALSE(fs::exists(sideFilePath(cache)));
  // One reload after the trash; the host opens nothing.
  EXPECT_EQ(host.reloads, 1);
}

}  // namespace
}  // namespace lumika
