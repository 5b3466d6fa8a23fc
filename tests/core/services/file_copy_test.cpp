/*
 * Tests copyFileSafely and the stepwise FileCopy, which copy into a temporary file beside the
 * target and give it the target's name only when the copy is whole. A copy never writes over a
 * target that exists or appears meanwhile. step(n) copies up to n bytes and step() runs to the
 * end. A shrinking source or a FileCopy dropped unfinished leaves no temporary behind, and
 * removeStaleCopyTemporaries clears leftovers older than a minute.
 */
#include "core/services/file_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// existed tells the caller why the copy was refused, and the old target stays untouched.
TEST(FileCopy, NeverWritesOverAnExistingFile) {
  test::TempDir dir;
  const auto from = dir.write("a.jpg", "new");
  const auto to = dir.write("b.jpg", "old");
  std::string reason;
  bool existed = false;
  EXPECT_FALSE(copyFileSafely(from, to, &reason, &existed));
  EXPECT_TRUE(existed);
  EXPECT_EQ(test::readFile(to), "old");
}

// After 1 MiB of 3 MiB is copied, the source is cut to 1 MiB. The next step runs short of the size
// seen at begin, so it fails and leaves no target.
TEST(FileCopy, ASourceThatShrinksMidCopyFailsAndLeavesNoTarget) {
  test::TempDir dir;
  const auto from = dir.write("movie.avi", std::string(3 << 20, 'm'));
  const auto to = dir.path() / "copy.avi";
  FileCopy copy;
  ASSERT_TRUE(copy.begin(from, to));
  EXPECT_EQ(copy.step(1 << 20), FileCopy::State::kCopying);
  ASSERT_EQ(::truncate(from.c_str(), 1 << 20), 0);  // the card goes away under the copy
  EXPECT_EQ(copy.step(), FileCopy::State::kFailed);
  EXPECT_FALSE(fs::exists(to));
}

// While the copy runs, the temporary sits in the target's folder under a name isCopyTemporaryName
// recognises, and destroying the FileCopy deletes it. Once finished, temporary() is empty and only
// the target remains.
TEST(FileCopy, TheNameAppearsOnlyWhenTheCopyIsWholeAndAnAbandonedOneLeavesNothing) {
  test::TempDir dir;
  const auto from = dir.write("movie.avi", std::string(3 << 20, 'm'));
  const auto to = dir.path() / "out" / "copy.avi";
  fs::create_directories(to.parent_path());
  std::string temporary;
  {
    FileCopy copy;
    ASSERT_TRUE(copy.begin(from, to));
    copy.step(1 << 20);
    temporary = copy.temporary();
    EXPECT_FALSE(fs::exists(to));
    EXPECT_EQ(fs::path(temporary).parent_path(), to.parent_path());
    EXPECT_TRUE(isCopyTemporaryName(fs::path(temporary).filename()));
    EXPECT_EQ(fs::file_size(temporary), 1u << 20);
  }  // dropped unfinished
  EXPECT_TRUE(fs::is_empty(to.parent_path()));
  EXPECT_EQ(fs::file_size(from), 3u << 20);

  FileCopy copy;
  ASSERT_TRUE(copy.begin(from, to));
  EXPECT_EQ(copy.step(), FileCopy::State::kDone);
  EXPECT_EQ(fs::file_size(to), 3u << 20);
  EXPECT_TRUE(copy.temporary().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(to.parent_path()), fs::directory_iterator()), 1);
}

// The file written under the target name mid-copy is kept, and the copy fails with targetExisted
// set. Its temporary is gone, leaving only a.jpg and b.jpg.
TEST(FileCopy, ATargetThatAppearsDuringTheCopyIsKept) {
  test::TempDir dir;
  const auto from = dir.write("a.jpg", std::string(2 << 20, 'n'));
  const auto to = dir.path() / "b.jpg";
  FileCopy copy;
  ASSERT_TRUE(copy.begin(from, to));
  copy.step(1 << 20);
  dir.write("b.jpg", "somebody else's");
  EXPECT_EQ(copy.step(), FileCopy::State::kFailed);
  EXPECT_TRUE(copy.targetExisted());
  EXPECT_EQ(test::readFile(to), "somebody else's");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// Only stale temporary files of copies go: exactly our name, a regular file, a minute old.
TEST(FileCopy, StaleTemporariesOfOursAreRemovedAndNothingElse) {
  test::TempDir dir;
  const auto user = dir.write("keep/photo.jpg", "user's photo");
  const fs::path folder = dir.path() / "keep";
  const char* ours = ".lumika2-copy-Ab12Z9";
  // Each of these differs from the real name in one way: one character short, one too long, no
  // leading dot, an added extension, a '_' in the suffix, or a capital in the prefix.
  const char* others[] = {".lumika2-copy-Ab12Z",    ".lumika2-copy-Ab12Z99", "lumika2-copy-Ab12Z9",
                          ".lumika2-copy-Ab12Z9.jpg", ".lumika2-copy-Ab_2Z9", ".lumika2-Copy-Ab12Z9"};
  dir.write(std::string("keep/") + ours, "half a photo");
  for (const char* name : others) dir.write(std::string("keep/") + name, name);
  fs::create_directory(folder / ".lumika2-copy-Folder");
  fs::create_symlink(user, folder / ".lumika2-copy-Link00");

  // The second argument is the current time. At 'now' the file is too fresh; 61 seconds later it
  // is over a minute old and is the only thing removed. The directory, the link and the link's
  // target are kept.
  EXPECT_EQ(removeStaleCopyTemporaries(folder, ::time(nullptr)), 0);  // too fresh
  EXPECT_TRUE(fs::exists(folder / ours));
  EXPECT_EQ(removeStaleCopyTemporaries(folder, ::time(nullptr) + 61), 1);
  EXPECT_FALSE(fs::exists(folder / ours));
  for (const char* name : others) EXPECT_EQ(test::readFile(folder / name), name);
  EXPECT_TRUE(fs::is_directory(folder / ".lumika2-copy-Folder"));
  EXPECT_TRUE(fs::is_symlink(folder / ".lumika2-copy-Link00"));
  EXPECT_EQ(test::readFile(user), "user's photo");
}

}  // namespace
}  // namespace lumika
