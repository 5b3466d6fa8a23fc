/*
 * Tests chooseDataFolder, which picks the data folder from DataFolderPlaces. It takes the override
 * first, then the program folder when it is the program's own, then a per-user subfolder under
 * XDG_DATA_HOME if that is absolute, else under home/.local/share. It checks that the per-user
 * folder is made private to the user and that a file or dangling link in its place gives problem
 * text and no folder. It also checks that passing false names the folder without creating it.
 */
#include "core/services/data_folder_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Each test starts from fresh program and home folders inside one temporary folder. The other
// fields keep their DataFolderPlaces defaults until a test sets them.
class DataFolderChoiceTest : public ::testing::Test {
 protected:
  DataFolderChoiceTest() {
    fs::create_directories(dir.path() / "program");
    fs::create_directories(dir.path() / "home");
    places.programDir = (dir.path() / "program").string();
    places.home = (dir.path() / "home").string();
  }
  std::string at(const std::string& relative) const { return (dir.path() / relative).string(); }

  TempDir dir;
  DataFolderPlaces places;
};

TEST_F(DataFolderChoiceTest, TheOverrideThenTheOwnProgramFolderThenThePerUserFolder) {
  struct Case {
    const char* what;
    std::string overrideDir;
    bool programIsOwn;
    std::string xdgDataHome;
    std::string expected;
  };
  // Only the per-user cases append the subfolder, while the override and the program folder are
  // used as given. A trailing '/' on XDG_DATA_HOME still yields one separator, and a relative
  // value falls back to home as if it were unset.
  const Case cases[] = {
      {"override wins over an own program folder", at("elsewhere"), true, "", at("elsewhere")},
      {"override wins over the per-user folder", at("elsewhere"), false, at("xdg"), at("elsewhere")},
      {"a writable program folder keeps its data", "", true, at("xdg"), at("program")},
      {"XDG_DATA_HOME when absolute", "", false, at("xdg") + "/", at("xdg/Lumika2")},
      {"XDG_DATA_HOME relative is ignored", "", false, "rel/share", at("home/.local/share/Lumika2")},
      {"XDG_DATA_HOME unset", "", false, "", at("home/.local/share/Lumika2")},
  };
  for (const Case& c : cases) {
    places.overrideDir = c.overrideDir;
    places.programDirIsOwn = c.programIsOwn;
    places.xdgDataHome = c.xdgDataHome;
    const DataFolderChoice got = chooseDataFolder(places);
    EXPECT_EQ(got.dir, c.expected) << c.what;
    EXPECT_TRUE(got.problem.empty()) << c.what;
  }
  // The per-user folders were made, private to the user; nothing was written in the program folder.
  struct stat st;
  // The per-user folder is created with mode 0700, so only its owner can enter or read it.
  ASSERT_EQ(stat(at("xdg/Lumika2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(at("home/.local/share/Lumika2")));
  // The program folder stays empty, even in the case that chose it.
  EXPECT_TRUE(fs::is_empty(at("program")));
}

// A file where the folder should be, or a link with no target, gives an empty dir and four lines
// of problem text. Neither is removed, and the link is not followed.
TEST_F(DataFolderChoiceTest, AFileOrADanglingLinkInPlaceIsRefusedWithAMessageAndLeftAlone) {
  fs::create_directories(at("home/.local/share"));
  dir.write("home/.local/share/Lumika2", "someone's file");
  DataFolderChoice got = chooseDataFolder(places);
  EXPECT_EQ(got.dir, "");
  EXPECT_EQ(got.problem, (std::vector<std::string>{
                              "データを保存するフォルダを使えません。",
                              "「" + at("home/.local/share/Lumika2") + "」",
                              "同じ名前のファイルか、行き先のないリンクがあります。",
                              "プログラムを終了します。"}));
  EXPECT_EQ(test::readFile(at("home/.local/share/Lumika2")), "someone's file");

  places.xdgDataHome = at("xdg");
  fs::create_directories(at("xdg"));
  fs::create_symlink(at("nowhere"), at("xdg/Lumika2"));
  got = chooseDataFolder(places);
  EXPECT_EQ(got.dir, "");
  EXPECT_FALSE(got.problem.empty());
  EXPECT_FALSE(fs::exists(at("nowhere")));  // the link was not followed to make its target

  // A link to a real folder is the user's own choice and is taken.
  fs::create_directories(at("moved"));
  fs::remove(at("xdg/Lumika2"));
  fs::create_symlink(at("moved"), at("xdg/Lumika2"));
  // A link to an existing folder comes back as the link's own path, not its target's.
  EXPECT_EQ(chooseDataFolder(places).dir, at("xdg/Lumika2"));
}

// Passing false computes the path but creates nothing, not even the parent folders.
TEST_F(DataFolderChoiceTest, TheCleanupProgramNamesTheFolderWithoutMakingIt) {
  const DataFolderChoice got = chooseDataFolder(places, false);
  EXPECT_EQ(got.dir, at("home/.local/share/Lumika2"));
  EXPECT_FALSE(fs::exists(at("home/.local")));
}

// Without a home there is no per-user folder to name. With a file in place of a parent, creation
// fails and the file keeps its contents.
TEST_F(DataFolderChoiceTest, APerUserFolderThatCannotBeMadeIsSaid) {
  places.home.clear();
  const DataFolderChoice noHome = chooseDataFolder(places);
  EXPECT_EQ(noHome.dir, "");
  EXPECT_FALSE(noHome.problem.empty());

  // A file where a parent folder should be: the folder cannot be made.
  dir.write("blocked", "x");
  places.xdgDataHome = at("blocked/share");
  const DataFolderChoice blocked = chooseDataFolder(places);
  EXPECT_EQ(blocked.dir, "");
  EXPECT_FALSE(blocked.problem.empty());
  EXPECT_EQ(test::readFile(at("blocked")), "x");
}

}  // namespace
}  // namespace lumika
