/*
 * Checks CleanDataFolder on a temporary folder. It must delete the scratch folder Temp, the
 * Thumbnail cache and the Lumika2-ini, -spi-skip and -spi-info files, and keep every other entry,
 * including names close to those. It must never reach through a symbolic link into another folder,
 * and it must pass its work as one TShfOperation set to delete without undo.
 */
#include "cleanup/data_cleanup.h"

#include <gtest/gtest.h>

#include "core/services/shf_operation.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// An empty folder stays empty and the call returns normally.
TEST(DataCleanup, NothingToRemoveIsNoError) {
  test::TempDir dir;
  TShfOperation op;
  CleanDataFolder(dir.path(), op);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(DataCleanup, RemovesTheThreeTargetsAndNothingElse) {
  test::TempDir dir;
  // The kept names are near misses of the targets: Temporary beside Temp, and Lumika2 and
  // Lumika2Clean beside the Lumika2-*.dat files.
  for (const char* kept : {"OkiniF.dat", "Okini.dat", "Okini2.dat", "Lmkdat/Hajimete.txt",
                           "Lumika2", "Lumika2Clean", "Manual/index.html", "Temporary/x"})
    dir.write(kept, "kept");
  dir.write("Temp/a.jpg", "x");
  dir.write("Temp/inner/b.jpg", "x");
  dir.write("Lumika2-ini.dat", "settings");
  dir.write("Lumika2-spi-skip.dat", "0\t1\t2\t/x.spi");
  dir.write("Lumika2-spi-info.dat", "cache");
  // A deep cache goes in one operation.
  std::string deep = "Thumbnail/01/a";
  // Builds a path 30 folders deep below Thumbnail/01/a.
  for (int i = 0; i < 30; ++i) deep += "/d" + std::to_string(i);
  dir.write(deep + "/t.bmp", "x");
  dir.write("Thumbnail/02/b/t.dat", "x");

  TShfOperation op;
  CleanDataFolder(dir.path(), op);
  for (const char* gone : {"Temp", "Thumbnail", "Lumika2-ini.dat", "Lumika2-spi-skip.dat",
                           "Lumika2-spi-info.dat"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / gone))) << gone;
  for (const char* kept : {"OkiniF.dat", "Okini.dat", "Okini2.dat", "Lmkdat/Hajimete.txt",
                           "Lumika2", "Lumika2Clean", "Manual/index.html", "Temporary/x"})
    EXPECT_EQ(test::readFile(dir.path() / kept), "kept") << kept;
  // The operation records a delete with ALLOWUNDO off.
  EXPECT_EQ(op.OperationF, foDELETE);
  EXPECT_FALSE(op.Options.ALLOWUNDO);
}

TEST(DataCleanup, NeverFollowsALinkOutOfTheFolder) {
  test::TempDir outside;
  outside.write("photos/precious.jpg", "precious");
  outside.write("settings.txt", "precious");
  test::TempDir dir;
  // The scratch folder is a link to a folder elsewhere; the cache holds a link to another.
  fs::create_directory_symlink(outside.path() / "photos", dir.path() / "Temp");
  dir.write("Thumbnail/01/t.bmp", "x");
  fs::create_directory_symlink(outside.path() / "photos", dir.path() / "Thumbnail/01/link");
  fs::create_symlink(outside.path() / "settings.txt", dir.path() / "Lumika2-ini.dat");

  TShfOperation op;
  CleanDataFolder(dir.path(), op);
  // Each link itself goes, while the files it pointed to keep their contents.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "Temp")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "Thumbnail")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "Lumika2-ini.dat")));
  EXPECT_EQ(test::readFile(outside.path() / "photos/precious.jpg"), "precious");
  EXPECT_EQ(test::readFile(outside.path() / "settings.txt"), "precious");
}

// Only a file of that name is a target; a folder of the same name keeps its contents.
TEST(DataCleanup, AFolderNamedLikeTheSettingsFileIsLeftAlone) {
  test::TempDir dir;
  dir.write("Lumika2-ini.dat/inside.txt", "kept");
  TShfOperation op;
  CleanDataFolder(dir.path(), op);
  EXPECT_EQ(test::readFile(dir.path() / "Lumika2-ini.dat/inside.txt"), "kept");
}

}  // namespace
}  // namespace lumika
