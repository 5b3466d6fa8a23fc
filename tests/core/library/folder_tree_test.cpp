/*
 * Exercises FolderTree commands through a full MainSession built on a fake platform and a scripted
 * prompter, with a RecordingView standing in for the window. The fixture creates a real layout
 * under a temporary home: nested folders, a hidden folder, a folder holding a photo and a ZIP with
 * inner folders. It makes that layout slot 1's root, marks the session as activated and counts
 * settings saves through the saveSettings hook. Tests drive the tree through slot activation,
 * presses, next and previous folder, and the rename, delete, create and root-setting commands.
 * They then check the node dump, the list's folder and position, and the messages shown or asked.
 */
#include "core/library/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/session/main_session.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "zip_fixture.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::FakePlatform;
using test::ScriptedPrompter;
using test::TempDir;

// Records what the commands asked the window to do.
struct RecordingView : FolderTreeView {
  void checkRadio(int slot) override { radio = slot; }
  void updateFolderCaptions() override { ++captionUpdates; }
  void redrawStrips(int, bool) override { ++stripRedraws; }
  void showPhoto(int index) override { shown.push_back(index); }
  void showStandardMessage(const std::string& text) override { boxes.push_back(text); }
  bool slideRunning() override { return slide; }
  // Clearing slide means slideRunning() reports false once the tree has stopped the show, and
  // slideStops counts how often that happened.
  void stopSlideshow() override { slide = false, ++slideStops; }

  int radio = -1;
  int captionUpdates = 0;
  int stripRedraws = 0;
  std::vector<int> shown;
  std::vector<std::string> boxes;
  bool slide = false;
  int slideStops = 0;
};

// The nodes as text: "name(child child(...))", children in tree order.
std::string dump(const FolderNode* node) {
  // A missing node prints as "-", so a test can compare an absent tree as text.
  if (!node) return "-";
  std::string text = node->text;
  if (node->children.empty()) return text;
  text += "(";
  for (size_t i = 0; i < node->children.size(); ++i)
    text += (i ? " " : "") + dump(node->children[i].get());
  return text + ")";
}

// root/        a/ a1/ a2/x/   b/ t.zip (in1/p.jpg in1/deep/q.jpg in2/r.jpg s.jpg)   c/   .hidden/
class FolderTreeTest : public ::testing::Test {
 protected:
  // session is declared after data, platform and prompter and is built from them, so that member
  // order must be kept.
  FolderTreeTest() : session(platform, prompter, data.str()) {
    // .hidden is given an inner folder, so it is left out for being hidden and not for being
    // empty.
    for (const char* dir : {"root/a/a1", "root/a/a2/x", "root/c", "root/.hidden/inner"})
      fs::create_directories(home.path() / dir);
    home.write("root/b/one.jpg", "x");
    test::writeZip(
        home.str() + "/root/b/t.zip",
        {{"in1/p.jpg", "x"}, {"in1/deep/q.jpg", "x"}, {"in2/r.jpg", "x"}, {"s.jpg", "x"}});
    root = home.str() + "/root";
    platform.folders.desktop = home.str();
    // settings.folder holds slots 1 to 3 at indices 0 to 2, while slotFolder is indexed by the
    // slot number itself, hence the k - 1 below.
    session.settings.folder = {root, "", ""};
    for (int k = 1; k <= 3; ++k)
      session.list.slotFolder[static_cast<size_t>(k)] = session.settings.folder[k - 1];
    // Without this flag, presses are refused, as the slideshow test shows.
    session.activatedOnce = true;
    tree().setView(&view);
    tree().saveSettings = [this] { ++saves; };
  }

  FolderTree& tree() { return session.tree; }
  PhotoList& list() { return session.list; }
  std::string rel() const {
    const std::string& f = session.list.currentFolder;
    // Gives the current folder relative to root: "" for root itself, and "a/a1" for root +
    // "/a/a1".
    return f == root ? "" : f.substr(root.size() + 1);
  }

  TempDir data;
  TempDir home;
  FakePlatform platform;
  ScriptedPrompter prompter;
  MainSession session;
  RecordingView view;
  std::string root;
  int saves = 0;
};

TEST_F(FolderTreeTest, RootListsTwoLevelsSortedWithoutHiddenFolders) {
  tree().activateSlot(1);
  EXPECT_EQ(view.radio, 1);
  // Only two levels are loaded: a2 has a child x that does not appear yet. The hidden folder and
  // plain files are absent.
  EXPECT_EQ(dump(tree().root()), "root(a(a1 a2) b c)");
  EXPECT_EQ(tree().selected(), tree().root());
  EXPECT_TRUE(tree().root()->expanded);
}

TEST_F(FolderTreeTest, NextFolderWalksPreOrderCollapsingOnTheWayUpAndEndsAtTheRoot) {
  tree().activateSlot(1);
  // The walk is pre-order and wraps from the last folder, c, back to the root, shown as "".
  const std::vector<std::string> expected = {"a", "a/a1", "a/a2", "a/a2/x", "b", "c", ""};
  for (const std::string& step : expected) {
    tree().nextFolder();
    EXPECT_EQ(rel(), step);
    // The selected node and the listed folder stay in step at every step.
    EXPECT_EQ(tree().nodeFolder(tree().selected()), list().currentFolder);
  }
  // Climbing out of a/a2/x collapsed a2 and a on the way.
  FolderNode* a = tree().findNode(root + "/a");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->expanded);
  EXPECT_FALSE(tree().findNode(root + "/a/a2")->expanded);
}

// Links back to a folder on the way from the root (the folder itself, the root) would make
// the walk go down self/self/... for ever; they are left out. A link elsewhere is a folder.
TEST_F(FolderTreeTest, LinksBackUpThePathAreNeverEntered) {
  fs::create_directory_symlink(root + "/a", root + "/a/self");
  fs::create_directory_symlink(root, root + "/c/up");
  fs::create_directory_symlink(root + "/b", root + "/c/tob");
  tree().activateSlot(1);
  // self (pointing at a) and up (pointing at the root) are dropped, while tob, which points across
  // at b, is listed as an ordinary child.
  EXPECT_EQ(dump(tree().root()), "root(a(a1 a2) b c(tob))");
  const std::vector<std::string> expected = {"a", "a/a1", "a/a2", "a/a2/x", "b", "c", "c/tob", ""};
  for (const std::string& step : expected) {
    tree().nextFolder();
    EXPECT_EQ(rel(), step);
  }
}

TEST_F(FolderTreeTest, PreviousFolderGoesToTheEarlierSiblingOrTheParent) {
  tree().activateSlot(1);
  tree().mouseDown(tree().findNode(root + "/c"), false);
  ASSERT_EQ(rel(), "c");
  // From c, the walk goes to b, then a, then the root, and stays at the root when called again.
  for (const char* step : {"b", "a", "", ""}) {
    tree().previousFolder();
    EXPECT_EQ(rel(), step);
  }
  EXPECT_FALSE(tree().findNode(root + "/b")->expanded);  // collapsed when left
}

TEST_F(FolderTreeTest, PhotoInsideAnArchiveBuildsTheArchiveChainAndWalksOut) {
  tree().openPhotoPath(root + "/b/t.zip/in1/p.jpg");
  EXPECT_EQ(list().folderSlot, 1);
  // The chain down to in1 is loaded, and in1's own child deep is loaded too. The ZIP node is
  // expanded with both inner folders.
  EXPECT_EQ(dump(tree().root()), "root(a(a1 a2) b(t.zip(in1(deep) in2)) c)");
  const FolderNode* zip = tree().findNode(root + "/b/t.zip");
  ASSERT_NE(zip, nullptr);
  // An archive node uses its own closed and open icons, while the folders inside it use the plain
  // folder icon.
  EXPECT_EQ(zip->imageIndex, kArchiveImage);
  EXPECT_EQ(zip->selectedIndex, kArchiveOpenImage);
  EXPECT_EQ(tree().selected(), tree().findNode(root + "/b/t.zip/in1"));
  EXPECT_EQ(tree().selected()->imageIndex, kFolderImage);
  ASSERT_EQ(list().count(), 1);
  EXPECT_EQ(list().position, 1);
  EXPECT_EQ(view.shown, std::vector<int>{1});

  // Walking on leaves the archive's folders, and the ZIP collapses once the walk has moved out to
  // c.
  for (const char* step : {"b/t.zip/in1/deep", "b/t.zip/in2", "c"}) {
    tree().nextFolder();
    EXPECT_EQ(rel(), step);
  }
  EXPECT_FALSE(zip->expanded);
}

TEST_F(FolderTreeTest, ArchiveThatIsNotAZipShowsOneLineAndGetsNoChildren) {
  home.write("root/b/bad.zip", "this is no archive");
  tree().openPhotoPath(root + "/b/bad.zip/p.jpg");
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0],
            "ファイル「bad.zip」は、ZIP圧縮ファイルではないようです。"
            "もしくは、ファイルが壊れている可能性があります。");
  const FolderNode* bad = tree().findNode(root + "/b/bad.zip");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->children.empty());
  EXPECT_EQ(list().count(), 0);
  // With no photos, the position still points one past the count.
  EXPECT_EQ(list().position, 1);  // count + 1
}

TEST_F(FolderTreeTest, VanishedRootIsReportedClearedAndLeavesAnEmptyTree) {
  // Index 1 is slot 2, and the same missing path is copied into the list's slot-2 folder.
  session.settings.folder[1] = home.str() + "/gone";
  session.list.slotFolder[2] = home.str() + "/gone";
  tree().activateSlot(2);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, (MessageLines{"設定されているフォルダが見つかりませんでした。",
                                                   "このフォルダの設定を解除しました。"}));
  EXPECT_EQ(session.settings.folder[1], "");
  EXPECT_EQ(view.captionUpdates, 1);
  EXPECT_EQ(tree().root(), nullptr);
  // The slot stays active even though its folder was cleared and no tree was built.
  EXPECT_EQ(list().folderSlot, 2);
  EXPECT_EQ(list().count(), 0);
  EXPECT_EQ(saves, 0);  // saved with the settings at exit
}

TEST_F(FolderTreeTest, ActivateSlotRestoresThePositionLoweredToTheCount) {
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"})
    home.write(std::string("root/") + name, "x");
  struct Case {
    int stored;
    int expected;
  };
  // The root holds three photos, so a stored 9 is lowered to 3, and the lowered value is written
  // back to the slot.
  for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{9, 3}}) {
    list().slotPosition[1] = c.stored;
    tree().activateSlot(1);
    EXPECT_EQ(list().position, c.expected) << c.stored;
    EXPECT_EQ(list().slotPosition[1], c.expected) << c.stored;
  }
}

TEST_F(FolderTreeTest, ActivateSlotReturnsToTheFolderLastShownInIt) {
  tree().activateSlot(1);
  tree().mouseDown(tree().findNode(root + "/b"), false);
  ASSERT_EQ(list().slotFolder[1], root + "/b");
  tree().activateSlot(1);
  EXPECT_EQ(rel(), "b");
  // The press on b stored b as slot 1's folder, so activating the slot again reopens b and selects
  // its node.
  EXPECT_EQ(tree().selected(), tree().findNode(root + "/b"));
}

TEST_F(FolderTreeTest, OpenPhotoPathChoosesTheSlotAndThePosition) {
  home.write("root/trip/A.jpg", "x");
  home.write("root/trip/b.jpg", "x");
  home.write("root/trip/e_jpg.lmk", "x");
  home.write("root2/c.jpg", "x");
  home.write("upper/f.jpg", "x");
  home.write("other/d.jpg", "x");
  session.settings.folder[1] = root + "2";
  // The stored path differs in case from the upper folder on disk, and f.jpg is still claimed by
  // slot 3, so folders are matched without regard to case.
  session.settings.folder[2] = home.str() + "/UPPER";
  struct Case {
    std::string path;
    int slot;
    int position;
  };
  // The folder is sorted as A.jpg, b.jpg, e_jpg.lmk. B.JPG therefore matches b.jpg at position 2,
  // e.JPG finds its .lmk file at 3, and an unknown name gets 4.
  for (const Case& c :
       {Case{root + "/trip/b.jpg", 1, 2}, Case{root + "/trip/B.JPG", 1, 2},
        Case{root + "/trip/e.JPG", 1, 3},     // its Lumika-format file
        Case{root + "/trip/none.jpg", 1, 4},  // count + 1
        Case{root + "2/c.jpg", 2, 1},         // /root does not claim /root2
        Case{home.str() + "/upper/f.jpg", 3, 1}, Case{home.str() + "/other/d.jpg", 0, 1}}) {
    view.shown.clear();
    tree().openPhotoPath(c.path);
    EXPECT_EQ(list().folderSlot, c.slot) << c.path;
    EXPECT_EQ(view.radio, c.slot) << c.path;
    EXPECT_EQ(list().position, c.position) << c.path;
    EXPECT_EQ(view.shown, std::vector<int>{c.position}) << c.path;
    // Slot 0 has no stored folder or position to check.
    if (c.slot > 0) {
      EXPECT_EQ(list().slotPosition[static_cast<size_t>(c.slot)], c.position) << c.path;
      EXPECT_EQ(list().slotFolder[static_cast<size_t>(c.slot)], list().currentFolder) << c.path;
    }
  }
  EXPECT_EQ(tree().root(), nullptr);  // outside every configured folder: no tree
  // The last folder opened outside the configured roots is remembered.
  EXPECT_EQ(tree().otherFolder, home.str() + "/other");
}

TEST_F(FolderTreeTest, ExpandingOpensWithoutRefillAndSwallowsTheNextPress) {
  tree().activateSlot(1);
  FolderNode* a = tree().findNode(root + "/a");
  fs::create_directories(home.path() / "root/a/a3");  // not seen unless a is refilled
  a->expanded = true;
  // Opening a node selects and lists it without reloading its children. treeEvent() then returns
  // true, which marks the next press to be ignored.
  tree().nodeExpandedOrCollapsed(a);
  EXPECT_EQ(rel(), "a");
  EXPECT_EQ(dump(a), "a(a1 a2)");
  EXPECT_TRUE(tree().treeEvent());

  EXPECT_FALSE(tree().mouseDown(tree().findNode(root + "/c"), false));  // swallowed
  EXPECT_EQ(rel(), "a");
  // Only one press is swallowed, after which the flag is clear.
  EXPECT_FALSE(tree().treeEvent());
  tree().mouseDown(tree().findNode(root + "/c"), false);
  EXPECT_EQ(rel(), "c");
  tree().mouseDown(tree().findNode(root + "/a"), false);
  EXPECT_EQ(dump(tree().findNode(root + "/a")), "a(a1 a2(x) a3)");  // a press refills
}

TEST_F(FolderTreeTest, PressesAreRefusedWhileASlideshowRunsOrBeforeStartUp) {
  tree().activateSlot(1);
  view.slide = true;
  tree().mouseDown(tree().findNode(root + "/c"), false);
  EXPECT_EQ(view.slideStops, 1);
  EXPECT_EQ(rel(), "");
  view.slide = true;
  view.radio = -1;
  // A radio click during a slideshow also stops the show and switches no slot.
  tree().radioClicked(2);
  EXPECT_EQ(view.slideStops, 2);
  EXPECT_EQ(view.radio, 1);  // the radio goes back to the active slot
  EXPECT_EQ(list().folderSlot, 1);

  session.activatedOnce = false;
  tree().mouseDown(tree().findNode(root + "/c"), false);
  // Once activatedOnce is cleared, a press leaves the folder unchanged.
  EXPECT_EQ(rel(), "");
}

TEST_F(FolderTreeTest, FolderThatDisappearsWhileTheTreeIsOpenOpensEmpty) {
  tree().activateSlot(1);
  fs::remove_all(home.path() / "root/a");
  // Pressing a node whose folder was deleted still selects it, but it lists nothing and shows no
  // message or prompt.
  tree().mouseDown(tree().findNode(root + "/a"), false);
  EXPECT_EQ(rel(), "a");
  EXPECT_TRUE(tree().findNode(root + "/a")->children.empty());
  EXPECT_EQ(list().count(), 0);
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FolderTreeTest, RightPressAsksForTheDialogOnlyForARealFolder) {
  tree().activateSlot(1);
  // A right press returns true for a plain folder, meaning the dialog is wanted. A left press
  // returns false.
  EXPECT_TRUE(tree().mouseDown(tree().findNode(root + "/a"), true));
  EXPECT_FALSE(tree().mouseDown(tree().findNode(root + "/c"), false));
  tree().openPhotoPath(root + "/b/t.zip/in1/p.jpg");
  // A folder inside a ZIP returns false even on a right press.
  EXPECT_FALSE(tree().mouseDown(tree().findNode(root + "/b/t.zip/in2"), true));
}

TEST_F(FolderTreeTest, NamesWithAForbiddenCharacterAreRefused) {
  tree().activateSlot(1);
  tree().mouseDown(tree().findNode(root + "/a"), false);
  // Each of the nine forbidden characters is tried separately inside a longer name, and each
  // attempt must show exactly one message.
  for (char bad : std::string("\\/:*?\"<>|")) {
    prompter.shown.clear();
    EXPECT_FALSE(tree().renameFolder(root + "/a", std::string("x") + bad + "y")) << bad;
    ASSERT_EQ(prompter.shown.size(), 1u) << bad;
    EXPECT_EQ(prompter.shown[0].lines,
              MessageLines{"フォルダ名に「\\/:*?\"<>|」の文字は使用できません。"});
  }
  // No refused name touched the folder on disk.
  EXPECT_TRUE(fs::is_directory(home.path() / "root/a"));
}

TEST_F(FolderTreeTest, RenameFollowsTheCurrentFolderRootHooksAndWatcher) {
  std::vector<std::string> cacheCalls, favoriteCalls;
  // The hooks only record their arguments, so the test can check that each was called once with
  // the old and new paths.
  tree().renameCacheFolder = [&](int k, const std::string& o, const std::string& n) {
    cacheCalls.push_back(std::to_string(k) + ":" + o + ">" + n);
  };
  tree().renameSourcePrefix = [&](const std::string& o, const std::string& n) {
    favoriteCalls.push_back(o + ">" + n);
  };
  tree().activateSlot(1);
  tree().mouseDown(tree().findNode(root + "/a"), false);

  EXPECT_TRUE(tree().renameFolder(root + "/a", "a"));  // unchanged: closes, does nothing
  EXPECT_TRUE(cacheCalls.empty());
  EXPECT_FALSE(tree().renameFolder(root + "/a", "c"));
  EXPECT_EQ(prompter.shown.back().lines,
            (MessageLines{"フォルダ名「c」は",
                          "すでに存在していますので、フォルダ名を変更できません。"}));

  // The whole subtree moves with the rename. The node is sorted again among its siblings, so z now
  // comes after c.
  ASSERT_TRUE(tree().renameFolder(root + "/a", "z"));
  EXPECT_TRUE(fs::is_directory(home.path() / "root/z/a2/x"));
  EXPECT_EQ(list().currentFolder, root + "/z");
  EXPECT_EQ(list().slotFolder[1], root + "/z");
  EXPECT_EQ(dump(tree().root()), "root(b c z(a1 a2(x)))");
  EXPECT_EQ(tree().selected(), tree().findNode(root + "/z"));
  // Set so that the watcher's next report, caused by the rename itself, is absorbed.
  EXPECT_TRUE(list().ignoreNextChange);
  EXPECT_EQ(cacheCalls, std::vector<std::string>{"1:" + root + "/a>" + root + "/z"});
  EXPECT_EQ(favoriteCalls, std::vector<std::string>{root + "/a>" + root + "/z"});
  // Renaming a subfolder leaves the configured roots as they were, so nothing is saved.
  EXPECT_EQ(saves, 0);

  // The root itself: the setting follows and is saved.
  tree().mouseDown(tree().root(), false);
  // Renaming the root rebuilds the tree two levels deep, so a2's child x no longer appears in the
  // dump.
  ASSERT_TRUE(tree().renameFolder(root, "photos"));
  EXPECT_EQ(session.settings.folder[0], home.str() + "/photos");
  EXPECT_EQ(list().currentFolder, home.str() + "/photos");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(dump(tree().root()), "photos(b c z(a1 a2))");
}

TEST_F(FolderTreeTest, DeleteRemovesOnlyAnEmptyFolderBelowTheRoot) {
  tree().activateSlot(1);
  // The root is refused before anything on disk is tried.
  EXPECT_FALSE(tree().deleteCurrentFolder());
  EXPECT_EQ(prompter.shown.back().lines, MessageLines{"ルートフォルダは削除できません。"});

  tree().mouseDown(tree().findNode(root + "/a"), false);
  // a still has children, so the removal fails and the flag stays clear.
  EXPECT_FALSE(tree().deleteCurrentFolder());
  EXPECT_EQ(prompter.shown.back().lines,
            (MessageLines{"フォルダが空でないか", "もしくはハード的なエラーのため",
                          "フォルダを削除できませんでした。"}));
  EXPECT_TRUE(fs::is_directory(home.path() / "root/a"));
  EXPECT_FALSE(list().ignoreNextChange);

  tree().mouseDown(tree().findNode(root + "/c"), false);
  // The folder is removed directly, without using the platform's trash, and the selection falls
  // back to the parent root.
  ASSERT_TRUE(tree().deleteCurrentFolder());
  EXPECT_FALSE(fs::exists(home.path() / "root/c"));
  EXPECT_EQ(list().currentFolder, root);
  EXPECT_EQ(list().slotFolder[1], root);
  EXPECT_EQ(dump(tree().root()), "root(a(a1 a2) b)");
  EXPECT_TRUE(list().ignoreNextChange);
  EXPECT_TRUE(platform.trashed.empty());
}

TEST_F(FolderTreeTest, CreateMakesTheNewFolderOnceThenRefuses) {
  tree().activateSlot(1);
  tree().mouseDown(tree().findNode(root + "/c"), false);
  auto made = tree().createNewFolder();
  ASSERT_TRUE(made);
  // The new folder always gets this fixed name inside the current folder.
  EXPECT_EQ(*made, root + "/c/新しいフォルダ");
  EXPECT_TRUE(fs::is_directory(*made));
  EXPECT_EQ(dump(tree().findNode(root + "/c")), "c(新しいフォルダ)");
  EXPECT_TRUE(list().ignoreNextChange);
  // The rename-only dialog names it next.
  EXPECT_TRUE(tree().renameFolder(*made, "day1"));
  EXPECT_EQ(dump(tree().findNode(root + "/c")), "c(day1)");
  // After naming the new folder, the listed folder is still c.
  EXPECT_EQ(list().currentFolder, root + "/c");

  // The first new folder was renamed day1, so the name is free again for one more. A third attempt
  // then finds it taken.
  ASSERT_TRUE(tree().createNewFolder());
  EXPECT_FALSE(tree().createNewFolder());
  EXPECT_EQ(prompter.shown.back().lines,
            (MessageLines{"フォルダ名「新しいフォルダ」が", "すでに存在していますので",
                          "新しいフォルダは作成できません。"}));
}

TEST_F(FolderTreeTest, FolderButtonSetsOrClearsTheRoot) {
  tree().activateSlot(1);
  // The trailing slash in the picker's answer is dropped from the stored setting.
  platform.browseAnswer = home.str() + "/root/b/";
  tree().setRoot(2);
  ASSERT_EQ(platform.browsed.size(), 1u);
  // The picker title names the slot, and the start folder is empty because slot 2 had no root.
  EXPECT_EQ(platform.browsed[0],
            (std::pair<std::string, std::string>{"「写真のあるフォルダ(2)」を設定", ""}));
  EXPECT_EQ(session.settings.folder[1], root + "/b");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(list().folderSlot, 2);
  EXPECT_EQ(view.radio, 2);
  // The new root b is shown alone, and its photo one.jpg is listed.
  EXPECT_EQ(dump(tree().root()), "b");
  EXPECT_EQ(list().count(), 1);

  // Cancel: asked whether to clear; "no" keeps it, "yes" clears it and empties the slot.
  platform.browseAnswer.reset();
  // Answers are used in order: the first cancel gets 2 and the second gets 1.
  prompter.answers = {2, 1};
  tree().setRoot(2);
  // A cancelled picker had opened at the slot's current root.
  EXPECT_EQ(platform.browsed.back().second, root + "/b");
  EXPECT_EQ(prompter.shown.back().lines,
            (MessageLines{"「写真のあるフォルダ(2)」の設定を解除しますか？",
                          "（サムネイル画像のキャッシュもクリアされます）"}));
  EXPECT_EQ(session.settings.folder[1], root + "/b");
  tree().setRoot(2);
  EXPECT_EQ(session.settings.folder[1], "");
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(tree().root(), nullptr);
  EXPECT_EQ(list().count(), 0);

  // An empty slot on cancel asks nothing.
  const size_t asked = prompter.shown.size();
  tree().setRoot(3);
  EXPECT_EQ(prompter.shown.size(), asked);
}

// A ZIP file may be a configured folder: the tree shows its inner folders and walks them.
TEST_F(FolderTreeTest, ZipFileAsConfiguredFolderShowsItsInnerFolders) {
  tree().activateSlot(1);
  platform.browseAnswer = root + "/b/t.zip";
  tree().setRoot(2);
  // The picker was allowed to return archive files as well as folders.
  EXPECT_TRUE(platform.browsedArchivesToo);
  EXPECT_EQ(session.settings.folder[1], root + "/b/t.zip");
  EXPECT_TRUE(prompter.shown.empty());  // not taken for a vanished folder
  // Only the first level inside the ZIP is loaded, so deep does not appear under in1 yet.
  EXPECT_EQ(dump(tree().root()), "t.zip(in1 in2)");
  EXPECT_EQ(list().count(), 1);  // s.jpg

  tree().nextFolder();
  EXPECT_EQ(list().currentFolder, root + "/b/t.zip/in1");
  EXPECT_EQ(list().count(), 1);  // p.jpg
  tree().nextFolder();
  EXPECT_EQ(list().currentFolder, root + "/b/t.zip/in1/deep");
  tree().nextFolder();
  EXPECT_EQ(list().currentFolder, root + "/b/t.zip/in2");

  // Back to the slot later: the tree is rebuilt down to the folder last shown in it.
  tree().activateSlot(1);
  // Activating slot 2 again must not report the ZIP root as a vanished folder.
  tree().activateSlot(2);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(tree().selected(), tree().findNode(root + "/b/t.zip/in2"));
}

// The settings file holds one value per line: such a folder cannot be stored.
TEST_F(FolderTreeTest, FolderWithALineBreakInItsPathCannotBeAConfiguredFolder) {
  tree().activateSlot(1);
  // A carriage return is refused just as a line feed is.
  for (const char* name : {"two\nlines", "car\rriage"}) {
    fs::create_directories(home.path() / name / "inner");
    platform.browseAnswer = home.str() + "/" + name + "/inner";
    const size_t before = prompter.shown.size();
    tree().setRoot(2);
    ASSERT_EQ(prompter.shown.size(), before + 1) << name;
    EXPECT_EQ(prompter.shown.back().lines,
              (MessageLines{"選んだフォルダは名前に改行を含むため、",
                            "「写真のあるフォルダ(2)」には設定できません。"}));
  }
  // Neither refusal stored or saved anything.
  EXPECT_EQ(session.settings.folder[1], "");
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(list().folderSlot, 1);  // the shown folder stays
  EXPECT_EQ(list().currentFolder, root);
}

TEST_F(FolderTreeTest, DesktopRootOpensThePickerWithoutAStartFolder) {
  session.settings.folder[0] = platform.folders.desktop;
  // A root equal to the desktop folder opens the picker with an empty start folder.
  tree().setRoot(1);
  EXPECT_EQ(platform.browsed.back().second, "");
}

TEST_F(FolderTreeTest, OtherFolderTurnsTheRadiosOffAndRemembersTheFolder) {
  tree().activateSlot(1);
  platform.browseAnswer = root + "/b";
  tree().openOtherFolder();
  EXPECT_EQ(platform.browsed.back().first, "「写真を開くフォルダ」を設定");
  EXPECT_EQ(list().folderSlot, 0);
  // The radios are all cleared and no tree is built, but the folder's photo is still listed.
  EXPECT_EQ(view.radio, 0);
  EXPECT_EQ(tree().root(), nullptr);
  EXPECT_EQ(list().count(), 1);
  tree().openOtherFolder();
  // The second picker starts at the folder chosen the first time.
  EXPECT_EQ(platform.browsed.back().second, root + "/b");
  tree().nextFolder();  // no tree: nothing
  EXPECT_EQ(list().currentFolder, root + "/b");
  // A ZIP file may be chosen too; it is listed like a folder.
  EXPECT_TRUE(platform.browsedArchivesToo);
  platform.browseAnswer = root + "/b/t.zip/in1";
  // A folder inside a ZIP can be opened as the other folder and is listed like a plain folder.
  tree().openOtherFolder();
  EXPECT_EQ(list().currentFolder, root + "/b/t.zip/in1");
  EXPECT_EQ(list().count(), 1);
}

TEST_F(FolderTreeTest, ExplorerOpensTheFolderHoldingAnArchive) {
  // Before any folder is opened, the desktop is used.
  EXPECT_EQ(tree().explorerFolder(), platform.folders.desktop);
  tree().openPhotoPath(root + "/b/t.zip/in1/p.jpg");
  // For a folder inside an archive, the folder holding the ZIP file is opened instead.
  EXPECT_EQ(tree().explorerFolder(), root + "/b");
  tree().activateSlot(1);
  list().currentFolder = root + "/a";
  // An ordinary folder is opened as it is.
  EXPECT_EQ(tree().explorerFolder(), root + "/a");
}

}  // namespace
}  // namespace lumika
