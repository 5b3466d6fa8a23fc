/*
 * Exercises TShfOperation, which moves, copies, deletes or renames the paths in FromFFList as
 * OperationF and Options direct. Items go into ToFolder or, with MUILIDESTFILES, one to one into
 * ToFiles. Execute returns a kShf result code and records per-item failures in Failures(). An
 * empty source list or an empty target list throws ShfOperationError before anything changes.
 * Deletes with ALLOWUNDO go through the platform's trash, and existing targets are never
 * overwritten. Wildcard sources are expanded. Moves to another file system copy the tree and keep
 * the source whenever the copy fails.
 */
#include "core/services/shf_operation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/services/platform.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

using test::FakePlatform;

// Gives the std::string form that FromFFList, ToFolder and ToFiles hold.
std::string str(const fs::path& p) { return p.string(); }

// The default state is foMOVE with NOCONFIRMATION, NOCONFIRMMKDIR and SILENT set and the five
// other checked flags clear.
TEST(ShfOperation, StartsWithTheDesignSettings) {
  TShfOperation op;
  EXPECT_EQ(op.OperationF, foMOVE);
  const TfFlags& o = op.Options;
  EXPECT_FALSE(o.ALLOWUNDO || o.FILESONLY || o.MUILIDESTFILES || o.RENAMEONCOLLISION ||
               o.SIMPLEPROGRESS);
  EXPECT_TRUE(o.NOCONFIRMATION && o.NOCONFIRMMKDIR && o.SILENT);
}

// Each operation kind throws on an empty FromFFList, even with ALLOWUNDO on and a ToFolder that
// would need creating. Neither the trash nor the target folder is touched.
TEST(ShfOperation, EmptySourceListThrowsBeforeTouchingAnything) {
  TempDir dir;
  for (TwFunc func : {foMOVE, foCOPY, foDELETE, foRENAME}) {
    // A fresh fake for each kind, so that trashed starts empty every round.
    FakePlatform platform(dir.path() / "trash");
    TShfOperation op(&platform);
    op.OperationF = func;
    op.Options.ALLOWUNDO = true;
    op.ToFolder = str(dir.path() / "new");
    try {
      op.Execute();
      ADD_FAILURE() << "no error for operation " << func;
    } catch (const ShfOperationError& e) {
      EXPECT_STREQ(e.what(), "ShfOperation:ﾌｧｲﾙが指定されていません.");
    }
    EXPECT_TRUE(platform.trashed.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "new"));
  }
}

// With MUILIDESTFILES, an empty ToFiles is an error even though ToFolder is set. The inner catch
// checks the message through std::runtime_error and rethrows, so EXPECT_THROW can still check that
// the type is ShfOperationError.
TEST(ShfOperation, MultipleDestinationsWithoutTargetsThrow) {
  TempDir dir;
  const auto a = dir.write("a.jpg", "A");
  TShfOperation op;
  op.OperationF = foMOVE;
  op.Options.MUILIDESTFILES = true;
  op.FromFFList = {str(a)};
  op.ToFolder = str(dir.path() / "out");  // ignored: ToFiles is what counts
  EXPECT_THROW(
      {
        try {
          op.Execute();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "ShfOperation:ﾀｰｹﾞｯﾄが指定されていません.");
          throw;
        }
      },
      ShfOperationError);
  EXPECT_EQ(readFile(a), "A");
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(ShfOperation, DeletesAFolderPermanentlyOrToTheTrash) {
  struct Case {
    bool allowUndo;
    bool trashWorks;
    int result;
    bool inTrash;
  };
  // A plain delete removes the folder without calling the trash. ALLOWUNDO moves the whole tree
  // into the trash. ALLOWUNDO with a failing trash yields kShfTrashFailed, leaves the folder and
  // records one failure.
  for (const Case& c : {Case{false, true, kShfOk, false}, Case{true, true, kShfOk, true},
                        Case{true, false, kShfTrashFailed, false}}) {
    SCOPED_TRACE(testing::Message() << "undo " << c.allowUndo << " trash " << c.trashWorks);
    TempDir dir;
    dir.write("album/sub/a.jpg", "A");
    dir.write("album/b.jpg", "B");
    const auto trash = dir.path() / "trash";
    // An empty trash path makes the fake's trash move fail.
    FakePlatform platform(c.trashWorks ? trash : fs::path());
    TShfOperation op(&platform);
    op.OperationF = foDELETE;
    op.Options.ALLOWUNDO = c.allowUndo;
    op.FromFFList = {str(dir.path() / "album")};
    EXPECT_EQ(op.Execute(), c.result);
    EXPECT_EQ(platform.trashed.size(), c.allowUndo ? 1u : 0u);
    EXPECT_EQ(fs::exists(trash / "album" / "sub" / "a.jpg"), c.inTrash);
    // A failed trash move never falls back to a permanent delete.
    EXPECT_EQ(fs::exists(dir.path() / "album"), c.result != kShfOk);
    EXPECT_EQ(op.Failures().size(), c.result == kShfOk ? 0u : 1u);
  }
}

// A missing middle item gives kShfNotFound but does not stop the run: the items on both sides of
// it are still deleted, and fAbort stays false.
TEST(ShfOperation, DeleteGoesOnPastAMissingItemAndReportsIt) {
  TempDir dir;
  const auto a = dir.write("a.jpg", "A");
  const auto b = dir.write("b.jpg", "B");
  TShfOperation op;
  op.OperationF = foDELETE;
  op.FromFFList = {str(a), str(dir.path() / "gone.jpg"), str(b)};
  EXPECT_EQ(op.Execute(), kShfNotFound);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
  EXPECT_FALSE(op.fAbort);
}

// Item i goes to ToFiles[i]. Missing parents such as deep/er are created, and a destination beside
// its own source is allowed. The lengths 1, 2 and 3 of 'x' tell the files apart.
TEST(ShfOperation, EachSourceGoesToItsOwnDestination) {
  TempDir dir;
  TShfOperation op;
  op.OperationF = foCOPY;
  op.Options.MUILIDESTFILES = true;
  for (int i = 1; i <= 3; ++i) {
    op.FromFFList.push_back(
        str(dir.write("src/" + std::to_string(i) + ".jpg", std::string(i, 'x'))));
  }
  op.ToFiles = {str(dir.path() / "one.jpg"), str(dir.path() / "deep/er/two.jpg"),
                str(dir.path() / "src/3-copy.jpg")};
  EXPECT_EQ(op.Execute(), kShfOk);
  EXPECT_EQ(readFile(dir.path() / "one.jpg"), "x");
  EXPECT_EQ(readFile(dir.path() / "deep/er/two.jpg"), "xx");
  EXPECT_EQ(readFile(dir.path() / "src/3-copy.jpg"), "xxx");
  EXPECT_EQ(readFile(dir.path() / "src/2.jpg"), "xx");  // a copy keeps its sources

  op.ToFiles.pop_back();  // two destinations for three sources: nothing is done
  op.OperationF = foMOVE;
  fs::remove(dir.path() / "one.jpg");
  // The count mismatch is caught before the first item is touched, so one.jpg is not recreated and
  // src/1.jpg is not moved.
  EXPECT_EQ(op.Execute(), kShfBadArguments);
  EXPECT_FALSE(fs::exists(dir.path() / "one.jpg"));
  EXPECT_TRUE(fs::exists(dir.path() / "src/1.jpg"));
}

TEST(ShfOperation, MovesFilesAndFoldersIntoANewFolder) {
  TempDir dir;
  const auto a = dir.write("a.jpg", "A");
  dir.write("album/b.jpg", "B");
  TShfOperation op;
  // The trailing slash on album still moves the folder itself into to/here, not only its contents,
  // and to/here is created on the way.
  op.FromFFList = {str(a), str(dir.path() / "album") + "/"};
  op.ToFolder = str(dir.path() / "to/here");
  EXPECT_EQ(op.Execute(), kShfOk);
  EXPECT_EQ(readFile(dir.path() / "to/here/a.jpg"), "A");
  EXPECT_EQ(readFile(dir.path() / "to/here/album/b.jpg"), "B");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(dir.path() / "album"));
}

TEST(ShfOperation, NeverOverwritesAnExistingTarget) {
  struct Case {
    TwFunc func;
    bool renameOnCollision;
  };
  // out already holds a.jpg, a (2).jpg and an album folder. Without RENAMEONCOLLISION, both items
  // fail with kShfTargetExists and stay where they are. With it, a.jpg lands as a (3).jpg because
  // a (2).jpg is also taken, and album becomes album (2) instead of being merged into out/album.
  for (const Case& c :
       {Case{foMOVE, false}, Case{foCOPY, false}, Case{foMOVE, true}, Case{foCOPY, true}}) {
    SCOPED_TRACE(testing::Message() << "op " << c.func << " rename " << c.renameOnCollision);
    TempDir dir;
    const auto a = dir.write("src/a.jpg", "new");
    const auto folder = dir.write("src/album/x.jpg", "X").parent_path();
    dir.write("out/a.jpg", "old");
    dir.write("out/a (2).jpg", "old 2");
    dir.write("out/album/y.jpg", "Y");
    TShfOperation op;
    op.OperationF = c.func;
    op.Options.RENAMEONCOLLISION = c.renameOnCollision;
    op.FromFFList = {str(a), str(folder)};
    op.ToFolder = str(dir.path() / "out");
    const int result = op.Execute();
    EXPECT_EQ(readFile(dir.path() / "out/a.jpg"), "old");
    EXPECT_EQ(readFile(dir.path() / "out/a (2).jpg"), "old 2");
    EXPECT_EQ(readFile(dir.path() / "out/album/y.jpg"), "Y");
    EXPECT_FALSE(fs::exists(dir.path() / "out/album/x.jpg"));
    if (c.renameOnCollision) {
      EXPECT_EQ(result, kShfOk);
      EXPECT_EQ(readFile(dir.path() / "out/a (3).jpg"), "new");
      EXPECT_EQ(readFile(dir.path() / "out/album (2)/x.jpg"), "X");
      // Only a copy leaves the source file behind.
      EXPECT_EQ(fs::exists(a), c.func == foCOPY);
    } else {
      EXPECT_EQ(result, kShfTargetExists);
      EXPECT_EQ(op.Failures().size(), 2u);
      EXPECT_EQ(readFile(a), "new");
      EXPECT_EQ(readFile(folder / "x.jpg"), "X");
    }
  }
}

TEST(ShfOperation, RefusesToPutAnItemOntoOrIntoItself) {
  TempDir dir;
  const auto a = dir.write("album/a.jpg", "A");
  TShfOperation op;
  op.FromFFList = {str(a)};
  // The target folder is the file's own folder, so source and destination are the same path.
  op.ToFolder = str(dir.path() / "album");
  EXPECT_EQ(op.Execute(), kShfSameFile);
  EXPECT_EQ(readFile(a), "A");

  // A copy onto itself with new names on collision makes a second file.
  op.OperationF = foCOPY;
  op.Options.RENAMEONCOLLISION = true;
  EXPECT_EQ(op.Execute(), kShfOk);
  EXPECT_EQ(readFile(dir.path() / "album/a (2).jpg"), "A");

  // Putting album into its own subfolder is refused for copy and move alike, and the file inside
  // stays unchanged.
  for (TwFunc func : {foCOPY, foMOVE}) {
    op.OperationF = func;
    op.FromFFList = {str(dir.path() / "album")};
    op.ToFolder = str(dir.path() / "album/inner");
    EXPECT_EQ(op.Execute(), kShfTargetInsideSource);
    EXPECT_EQ(readFile(a), "A");
  }
}

TEST(ShfOperation, RenamesByFullPathOrBareName) {
  TempDir dir;
  const auto a = dir.write("album/a.jpg", "A");
  dir.write("album/taken.jpg", "T");
  TShfOperation op;
  op.OperationF = foRENAME;
  op.FromFFList = {str(a)};
  // A full path in ToFolder is the new name. The later bare names are taken within the source's
  // folder, and that works for folders too.
  op.ToFolder = str(dir.path() / "album/b.jpg");
  EXPECT_EQ(op.Execute(), kShfOk);
  EXPECT_EQ(readFile(dir.path() / "album/b.jpg"), "A");
  EXPECT_FALSE(fs::exists(a));

  op.FromFFList = {str(dir.path() / "album")};
  op.ToFolder = "photos";
  EXPECT_EQ(op.Execute(), kShfOk);
  EXPECT_EQ(readFile(dir.path() / "photos/b.jpg"), "A");

  op.FromFFList = {str(dir.path() / "photos/b.jpg")};
  op.ToFolder = "taken.jpg";
  // taken.jpg already exists beside b.jpg, so the rename is refused, and both files keep their
  // contents.
  EXPECT_EQ(op.Execute(), kShfTargetExists);
  EXPECT_EQ(readFile(dir.path() / "photos/b.jpg"), "A");
  EXPECT_EQ(readFile(dir.path() / "photos/taken.jpg"), "T");
}

// ?.jpg matches one character followed by .jpg. So a.jpg and the folder d.jpg match, while b.JPG,
// whose extension differs in case, and c.txt do not. FILESONLY then drops the matching folder.
TEST(ShfOperation, WildcardSourcesWithAndWithoutFilesOnly) {
  for (bool filesOnly : {false, true}) {
    SCOPED_TRACE(filesOnly);
    TempDir dir;
    dir.write("src/a.jpg", "A");
    dir.write("src/b.JPG", "B");
    dir.write("src/c.txt", "C");
    dir.write("src/d.jpg/inner.txt", "D");  // a folder that matches the pattern
    TShfOperation op;
    op.OperationF = foCOPY;
    op.Options.FILESONLY = filesOnly;
    op.FromFFList = {str(dir.path() / "src/?.jpg")};
    op.ToFolder = str(dir.path() / "out");
    EXPECT_EQ(op.Execute(), kShfOk);
    EXPECT_EQ(readFile(dir.path() / "out/a.jpg"), "A");
    EXPECT_FALSE(fs::exists(dir.path() / "out/b.JPG"));
    EXPECT_FALSE(fs::exists(dir.path() / "out/c.txt"));
    EXPECT_EQ(fs::exists(dir.path() / "out/d.jpg/inner.txt"), !filesOnly);
  }
}

// a*.jpg exists as a real file, so it is deleted as named, and the pattern is not expanded to also
// take ab.jpg.
TEST(ShfOperation, AnExistingNameWithWildcardCharactersIsTakenLiterally) {
  TempDir dir;
  dir.write("a*.jpg", "star");
  const auto other = dir.write("ab.jpg", "B");
  TShfOperation op;
  op.OperationF = foDELETE;
  op.FromFFList = {str(dir.path() / "a*.jpg")};
  EXPECT_EQ(op.Execute(), kShfOk);
  EXPECT_FALSE(fs::exists(dir.path() / "a*.jpg"));
  EXPECT_EQ(readFile(other), "B");
}

// A scratch folder on another file system (tmpfs), so that moves must copy.
class OtherFileSystem {
 public:
  // Sets path_ only when /dev/shm and the temp directory sit on different devices and mkdtemp
  // succeeds. An empty path_ tells the tests to skip.
  OtherFileSystem() {
    struct stat shm, tmp;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(fs::temp_directory_path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev) {
      return;
    }
    // mkdtemp rewrites the XXXXXX in place, so it needs the writable buffer that data() on a
    // non-const string gives.
    std::string tmpl = "/dev/shm/lumika-test-XXXXXX";
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  ~OtherFileSystem() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ShfOperation, MovesAcrossFileSystemsByCopyingFirst) {
  OtherFileSystem other;
  if (other.path().empty()) GTEST_SKIP() << "no second file system";
  TempDir dir;
  // A 3 MiB file, a nested file and a relative symlink must all arrive intact. The link is
  // recreated with its target text rather than followed.
  const auto big = dir.write("album/big.jpg", std::string(3 << 20, 'p'));
  dir.write("album/sub/small.jpg", "s");
  fs::create_symlink("big.jpg", dir.path() / "album/link.jpg");
  // A stamp about 400 days in the past, so a copy that took the current time would fail the
  // last-write check.
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(big, stamp);

  TShfOperation op;
  op.FromFFList = {str(dir.path() / "album")};
  op.ToFolder = str(other.path() / "dest");
  EXPECT_EQ(op.Execute(), kShfOk);
  const auto moved = other.path() / "dest/album";
  EXPECT_EQ(readFile(moved / "big.jpg"), std::string(3 << 20, 'p'));
  EXPECT_EQ(readFile(moved / "sub/small.jpg"), "s");
  EXPECT_EQ(fs::read_symlink(moved / "link.jpg"), "big.jpg");
  // Photo dates come from file times: the copy keeps them.
  EXPECT_EQ(fs::last_write_time(moved / "big.jpg"), stamp);
  EXPECT_FALSE(fs::exists(dir.path() / "album"));
}

TEST(ShfOperation, AFailingCopyKeepsTheSourceAndLeavesNoPartialTarget) {
  OtherFileSystem other;
  if (other.path().empty()) GTEST_SKIP() << "no second file system";
  TempDir dir;
  dir.write("album/a.jpg", "A");
  dir.write("album/z/last.jpg", "Z");
  // A pipe cannot be copied; it comes after a.jpg was already written.
  ASSERT_EQ(::mkfifo((dir.path() / "album/m-pipe").c_str(), 0600), 0);
  // Both move and copy give kShfIoError. The partly written album is removed from the target, and
  // every source file is still in place.
  for (TwFunc func : {foMOVE, foCOPY}) {
    TShfOperation op;
    op.OperationF = func;
    op.FromFFList = {str(dir.path() / "album")};
    op.ToFolder = str(other.path());
    EXPECT_EQ(op.Execute(), kShfIoError);
    EXPECT_FALSE(fs::exists(other.path() / "album"));
    EXPECT_EQ(readFile(dir.path() / "album/a.jpg"), "A");
    EXPECT_EQ(readFile(dir.path() / "album/z/last.jpg"), "Z");
  }
}

}  // namespace
}  // namespace lumika
