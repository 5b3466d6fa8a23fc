/*
 * Drives MainSession against a fake platform, a scripted prompter and temporary folders to check
 * start-up and closing. Each test builds a session on a data folder and calls create with a fixed
 * StartupEnvironment. Depending on the case it then calls openFirstFolder, closeQuery or a sort
 * command, and inspects the settings file lines, the data subfolders, pendingMessages and what the
 * prompter showed. Several tests run more than one session on one data folder to show how the
 * instance lock and the lock file in the data folder decide which copy may empty Temp and remove
 * stale temporaries.
 */
#include "core/session/main_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "core/text/text_file.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::FakePlatform;
using test::ScriptedPrompter;
using test::TempDir;

class MainSessionTest : public ::testing::Test {
 protected:
  // Only Pictures exists on disk; Documents and Desktop are set to paths that do not exist.
  MainSessionTest() {
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.documents = (home.path() / "Documents").string();
    platform.folders.desktop = (home.path() / "Desktop").string();
  }

  // From this 1920x1080 screen and 1016x697 design size the first-start test expects the window at
  // 960 - 508 by 528 - 349, and the fixed date sets the month written as the last pruning month.
  StartupEnvironment env(const std::string& startPath = {}) {
    StartupEnvironment e;
    e.startPath = startPath;
    e.screenWidth = 1920;
    e.screenHeight = 1080;
    e.designWidth = 1016;
    e.designHeight = 697;
    e.today = {2026, 12, 14};
    return e;
  }

  // data is the session's data folder; home holds the user folders that the platform reports.
  TempDir data;
  TempDir home;
  FakePlatform platform;
  ScriptedPrompter prompter;
};

TEST_F(MainSessionTest, FirstStartWritesDefaultsCentresAndWelcomesOnce) {
  MainSession s(platform, prompter, data.str());
  s.create(env());
  EXPECT_TRUE(s.firstRun);
  // A first start makes Temp and three numbered thumbnail slot folders.
  for (const char* dir : {"Temp", "Thumbnail/01", "Thumbnail/02", "Thumbnail/03"})
    EXPECT_TRUE(fs::is_directory(data.path() / dir)) << dir;
  auto lines = readTextLines(data.path() / "Lumika2-ini.dat");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 54u);
  EXPECT_EQ((*lines)[0], std::to_string(960 - 508));
  EXPECT_EQ((*lines)[1], std::to_string(528 - 349));
  EXPECT_EQ((*lines)[2], platform.folders.pictures);

  EXPECT_FALSE(s.takeWelcomeDue());  // not before the first activation
  s.openFirstFolder();
  // takeWelcomeDue answers true once after the first openFirstFolder of a first run and clears
  // itself when taken.
  EXPECT_TRUE(s.takeWelcomeDue());
  EXPECT_FALSE(s.takeWelcomeDue());
  EXPECT_EQ(s.list.currentFolder, platform.folders.pictures);
  EXPECT_EQ(s.list.folderSlot, 1);

  // A second session on the same data folder finds the settings file, so it is not a first run and
  // owes no welcome.
  MainSession again(platform, prompter, data.str());
  again.create(env());
  EXPECT_FALSE(again.firstRun);
  again.openFirstFolder();
  EXPECT_FALSE(again.takeWelcomeDue());
}

TEST_F(MainSessionTest, SecondAndThirdCopiesCascadeFromTheStoredPosition) {
  MainSession first(platform, prompter, data.str());
  first.create(env());
  const int left = first.settings.windowLeft, top = first.settings.windowTop;
  // With the instance lock held elsewhere, each further copy is not the owner and offsets its
  // window by 32 in both directions from the stored position; copies 2 and 3 both expect that same
  // offset.
  platform.lockFree = false;
  for (int copy = 2; copy <= 3; ++copy) {
    MainSession other(platform, prompter, data.str());
    other.create(env());
    EXPECT_FALSE(other.ownsInstance);
    EXPECT_EQ(other.settings.windowLeft, left + 32) << copy;
    EXPECT_EQ(other.settings.windowTop, top + 32) << copy;
  }
}

TEST_F(MainSessionTest, OnlyTheCopyOwningTheDataFolderEmptiesTempAndHiddenFilesStay) {
  auto first = std::make_unique<MainSession>(platform, prompter, data.str());
  first->create(env());
  // A plain file, a nested one and a hidden one, to see which of them closing removes.
  data.write("Temp/a.jpg", "x");
  data.write("Temp/inner/b.jpg", "x");
  data.write("Temp/.keep", "x");

  // A second copy, whatever its runtime folder (the instance lock here says it is first):
  // the data folder belongs to the first, and closing the second leaves Temp alone.
  auto second = std::make_unique<MainSession>(platform, prompter, data.str());
  second->create(env());
  EXPECT_TRUE(second->ownsInstance);
  // The second copy holds the instance lock, yet cannot take the data folder while the first
  // session holds its lock file.
  EXPECT_FALSE(second->takeDataFolder());
  EXPECT_TRUE(second->closeQuery({10, 20}));
  EXPECT_TRUE(fs::exists(data.path() / "Temp/a.jpg"));

  // The first copy ends first; the next copy to close takes the data folder over and empties.
  auto third = std::make_unique<MainSession>(platform, prompter, data.str());
  third->create(env());
  // Destroying the first session frees the data folder for the third.
  first.reset();
  EXPECT_TRUE(third->closeQuery({10, 20}));
  EXPECT_FALSE(fs::exists(data.path() / "Temp/a.jpg"));
  // Emptying removes nested folders as well as files, while a name starting with a dot is kept.
  EXPECT_FALSE(fs::exists(data.path() / "Temp/inner"));
  EXPECT_TRUE(fs::exists(data.path() / "Temp/.keep"));
  EXPECT_TRUE(platform.trashed.empty());  // deleted for good, not to the trash
}

TEST_F(MainSessionTest, WithoutALockFileInTheDataFolderTheInstanceLockDecides) {
  fs::create_directory(data.path() / ".Lumika2.lock");  // no lock file can be made there
  MainSession s(platform, prompter, data.str());
  s.create(env());
  data.write("Temp/a.jpg", "x");
  // Neither lock is held here, so this close leaves Temp alone.
  platform.lockFree = false;
  EXPECT_TRUE(s.closeQuery({10, 20}));
  EXPECT_TRUE(fs::exists(data.path() / "Temp/a.jpg"));
  platform.lockFree = true;
  // The same session closes again, now with the instance lock free and appReady set, and this time
  // Temp is emptied.
  s.appReady = true;
  EXPECT_TRUE(s.closeQuery({10, 20}));
  EXPECT_FALSE(fs::exists(data.path() / "Temp/a.jpg"));
}

TEST_F(MainSessionTest, CloseSavesTheWindowPositionAndTheMonthOfPruning) {
  struct Case {
    std::string stored;
    std::string expected;
  };
  for (const Case& c : {Case{"000000", "202612"}, Case{"202611", "202612"},
                        Case{"202612", "202612"}, Case{"202701", "202701"}}) {
    MainSession s(platform, prompter, data.str());
    s.create(env());
    s.settings.lastPruneMonth = c.stored;
    ASSERT_TRUE(s.closeQuery({-3, 77}));
    auto lines = readTextLines(data.path() / "Lumika2-ini.dat");
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0], "-3");
    EXPECT_EQ((*lines)[1], "77");
    EXPECT_EQ((*lines)[31], c.expected) << c.stored;
  }
}

TEST_F(MainSessionTest, CloseIsRefusedWhileBusy) {
  MainSession s(platform, prompter, data.str());
  s.create(env());
  // While appReady is false, closeQuery returns false and the window stays open.
  s.appReady = false;
  EXPECT_FALSE(s.closeQuery({0, 0}));
}

TEST_F(MainSessionTest, FailedSaveIsReportedAndCloseStillWorks) {
  MainSession s(platform, prompter, data.str());
  s.create(env());
  // A read-only settings file makes the save fail; closeQuery still returns true and shows one
  // message.
  chmod((data.path() / "Lumika2-ini.dat").c_str(), 0444);
  EXPECT_TRUE(s.closeQuery({0, 0}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[0], "設定ファイルを保存できませんでした。");
}

TEST_F(MainSessionTest, ADataFolderThatDoesNotExistYetIsMade) {
  // Neither level exists yet; create makes both and the subfolders without any message.
  const std::string dataDir = data.str() + "/new/data";
  MainSession s(platform, prompter, dataDir);
  s.create(env());
  EXPECT_TRUE(s.pendingMessages.empty());
  EXPECT_TRUE(fs::is_directory(dataDir + "/Temp"));
  EXPECT_TRUE(fs::is_regular_file(dataDir + "/Lumika2-ini.dat"));
}

TEST_F(MainSessionTest, UncreatableDataFolderIsReportedOnce) {
  // A data folder below a file: nothing can be made in it.
  const std::string dataDir = data.write("file", "x").string() + "/data";
  MainSession s(platform, prompter, dataDir);
  s.create(env());
  ASSERT_EQ(s.pendingMessages.size(), 3u);  // Temp, the thumbnails, the settings file
  EXPECT_EQ(s.pendingMessages[0],
            (MessageLines{"データ用のフォルダを作成できませんでした。", dataDir + "/Temp",
                          "書庫（ZIPファイル）内の写真は表示できません。"}));
  EXPECT_EQ(s.pendingMessages[1][1], dataDir + "/Thumbnail");
  EXPECT_EQ(s.pendingMessages[2][0], "設定ファイルを保存できませんでした。");
  // With Temp and the thumbnail cache unusable, their paths stay empty.
  EXPECT_EQ(s.paths.tempDir, "");
  EXPECT_EQ(s.paths.thumbDir, "");
}

// A link or a file where a data folder belongs is never followed, written or emptied; the
// user is told once per folder, and the run goes on without it.
TEST_F(MainSessionTest, DataFoldersThatAreLinksOrFilesAreNotUsed) {
  TempDir elsewhere;
  elsewhere.write("precious/photo.jpg", "x");
  elsewhere.write("notes.txt", "x");
  // Temp is a link to a folder of files that must survive, and Thumbnail is a plain file.
  fs::create_directory_symlink(elsewhere.path(), data.path() / "Temp");
  data.write("Thumbnail", "a file where the folder should be");
  MainSession s(platform, prompter, data.str());
  s.create(env());
  ASSERT_EQ(s.pendingMessages.size(), 2u);
  EXPECT_EQ(s.pendingMessages[0],
            (MessageLines{"データ用のフォルダの場所に、フォルダ以外のもの",
                          "（リンクやファイル）があるため使えません。", data.str() + "/Temp",
                          "書庫（ZIPファイル）内の写真は表示できません。"}));
  EXPECT_EQ(s.pendingMessages[1][2], data.str() + "/Thumbnail");
  EXPECT_EQ(s.pendingMessages[1][3], "サムネイルはキャッシュに保存されません。");
  EXPECT_EQ(s.paths.tempDir, "");
  EXPECT_EQ(s.paths.thumbDir, "");
  // Even with the oldest pruning month set before closing, nothing behind the link or in the file
  // is touched.
  s.settings.lastPruneMonth = "000000";
  EXPECT_TRUE(s.closeQuery({0, 0}));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "precious/photo.jpg"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "notes.txt"));
  EXPECT_TRUE(fs::is_symlink(data.path() / "Temp"));
  EXPECT_TRUE(fs::is_regular_file(data.path() / "Thumbnail"));

  // A link one level down, at a slot's cache folder, makes the cache unusable too.
  TempDir other;
  fs::create_directories(other.path() / "Thumbnail");
  // Only slot 02 is a link, yet the whole thumbnail cache is dropped while Temp is still made and
  // used.
  fs::create_directory_symlink(elsewhere.path(), other.path() / "Thumbnail/02");
  MainSession t(platform, prompter, other.str());
  t.create(env());
  ASSERT_EQ(t.pendingMessages.size(), 1u);
  EXPECT_EQ(t.pendingMessages[0][2], other.str() + "/Thumbnail/02");
  EXPECT_EQ(t.paths.thumbDir, "");
  EXPECT_EQ(t.paths.tempDir, other.str() + "/Temp");
}

TEST_F(MainSessionTest, FirstStartInAHomeWithoutItsFoldersUsesTheHome) {
  // With no Pictures folder, the first start falls back to the platform's home folder and stores
  // it as the first folder.
  fs::remove(home.path() / "Pictures");
  platform.folders.home = home.str();
  MainSession s(platform, prompter, data.str());
  s.create(env());
  EXPECT_EQ(readTextLines(data.path() / "Lumika2-ini.dat")->at(2), home.str());
  s.openFirstFolder();
  EXPECT_TRUE(prompter.shown.empty());  // nothing "vanished"
  EXPECT_EQ(s.list.currentFolder, home.str());
  EXPECT_EQ(s.settings.folder[0], home.str());
}

TEST_F(MainSessionTest, SettingsFileThatIsAFifoDoesNotHoldTheStart) {
  // A fifo in place of the settings file, which would block a reader.
  ASSERT_EQ(mkfifo((data.path() / "Lumika2-ini.dat").c_str(), 0600), 0);
  MainSession s(platform, prompter, data.str());
  s.create(env());  // returns: the fifo is not opened for reading
  ASSERT_EQ(s.pendingMessages.size(), 1u);
  EXPECT_EQ(s.pendingMessages[0][0], "設定ファイル「Lumika2-ini.dat」が読めなかったため、");
  // The unreadable file is reported once and the defaults are used.
  EXPECT_EQ(s.settings.folder[0], platform.folders.pictures);
}

TEST_F(MainSessionTest, OwnerRemovesTemporariesOfKilledSaves) {
  data.write("Lumika2-ini.dat", "");
  const time_t old = time(nullptr) - 3600;
  const auto stale = data.write("Lumika2-ini.dat.tmp-a1B2c3", "half");
  // An hour-old temporary, as left by an interrupted save.
  test::setFileTime(stale, old);
  // Not the owner of the data folder: another copy may be saving.
  FileLock owner((data.path() / ".Lumika2.lock").string());
  // Holding the data folder's lock here keeps the session below from owning it, so the temporary
  // stays.
  ASSERT_EQ(owner.tryAcquire(), FileLock::Result::kAcquired);
  {
    MainSession s(platform, prompter, data.str());
    s.create(env());
    EXPECT_TRUE(fs::exists(stale));
  }
  // Once the lock is released, the next session owns the data folder and removes the temporary
  // during create.
  owner.release();
  MainSession s(platform, prompter, data.str());
  s.create(env());
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(MainSessionTest, VanishedConfiguredFolderIsReportedAndCleared) {
  MainSession s(platform, prompter, data.str());
  s.create(env());
  // A configured folder that does not exist: openFirstFolder shows two lines, clears the setting
  // and leaves the list empty.
  s.settings.folder[0] = (home.path() / "gone").string();
  s.openFirstFolder();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"設定されているフォルダが見つかりませんでした。",
                          "このフォルダの設定を解除しました。"}));
  EXPECT_EQ(s.settings.folder[0], "");
  EXPECT_EQ(s.list.count(), 0);
}

TEST_F(MainSessionTest, StartPathSelectsItsConfiguredFolderOrNone) {
  home.write("Pictures/trip/b.jpg", "x");
  home.write("Pictures/trip/A.jpg", "x");
  home.write("Pictures2/c.jpg", "x");
  struct Case {
    std::string path;
    int slot;
    int position;
  };
  // Paths under Pictures pick slot 1 with b.jpg second after A.jpg, and the file name matches
  // regardless of case (B.JPG finds b.jpg); a path outside the configured folders leaves slot 0 at
  // position 1.
  for (const Case& c : {Case{home.str() + "/Pictures/trip/b.jpg", 1, 2},
                        Case{home.str() + "/Pictures/trip/B.JPG", 1, 2},
                        Case{home.str() + "/Pictures2/c.jpg", 0, 1}}) {
    MainSession s(platform, prompter, data.str());
    s.create(env(c.path));
    s.openFirstFolder();
    EXPECT_EQ(s.list.folderSlot, c.slot) << c.path;
    EXPECT_EQ(s.list.position, c.position) << c.path;
    // openFirstFolder uses up startPath.
    EXPECT_TRUE(s.startPath.empty());
  }
}

TEST_F(MainSessionTest, SortCommandsSaveAndRescan) {
  home.write("Pictures/a.jpg", "x");
  home.write("Pictures/b.jpg", "x");
  MainSession s(platform, prompter, data.str());
  s.create(env());
  s.openFirstFolder();
  ASSERT_EQ(s.list.count(), 2);
  s.setStripDirection(-1, {5, 6});
  EXPECT_EQ(s.list.entry(1).name, "b.jpg");
  EXPECT_EQ(s.list.position, 2);
  EXPECT_EQ(s.list.slotPosition[1], 2);
  auto lines = readTextLines(data.path() / "Lumika2-ini.dat");
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[39], "-1");
  EXPECT_EQ((*lines)[0], "5");
  s.setSortMode(2, {5, 6});
  EXPECT_EQ(readTextLines(data.path() / "Lumika2-ini.dat")->at(5), "2");
}

}  // namespace
}  // namespace lumika
