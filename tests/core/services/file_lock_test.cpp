/*
 * Checks FileLock, a lock on a path that only one FileLock object can hold at a time, even within
 * one process. The holder may call tryAcquire again and still get kAcquired. Once the holder calls
 * release, a second object can take the lock, and the lock file stays on disk as a regular file.
 * Links, pipes, folders and paths under a missing folder give kUnavailable, and nothing is created
 * through them. With Options::mustBeOwn set, a file owned by another user is refused, while a
 * default lock accepts that file.
 */
#include "core/services/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Result = FileLock::Result;

TEST(FileLock, OneHolderAtATimeAlsoInOneProcess) {
  TempDir dir;
  const std::string path = dir.str() + "/a.lock";
  FileLock first(path);
  EXPECT_EQ(first.tryAcquire(), Result::kAcquired);
  // The holder locking again is not treated as a conflict with itself.
  EXPECT_EQ(first.tryAcquire(), Result::kAcquired);
  FileLock second(path);
  EXPECT_EQ(second.tryAcquire(), Result::kHeldElsewhere);
  EXPECT_FALSE(second.held());
  // release() frees the lock for the other object without deleting the file, as the last check
  // shows.
  first.release();
  EXPECT_EQ(second.tryAcquire(), Result::kAcquired);
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST(FileLock, ReadOnlyLockFileStillLocks) {
  TempDir dir;
  const auto path = dir.write("a.lock", "");
  // Mode 0444 leaves only read permission, yet the test still expects normal exclusion between the
  // two objects.
  chmod(path.c_str(), 0444);
  FileLock first(path.string()), second(path.string());
  EXPECT_EQ(first.tryAcquire(), Result::kAcquired);
  EXPECT_EQ(second.tryAcquire(), Result::kHeldElsewhere);
}

TEST(FileLock, LinksAndOtherThingsInItsPlaceAreNotUsed) {
  TempDir dir;
  const auto target = dir.path() / "target";
  fs::create_symlink(target, dir.path() / "dangling.lock");
  dir.write("real", "");
  fs::create_symlink(dir.path() / "real", dir.path() / "link.lock");
  // ASSERT rather than EXPECT, so that a failed mkfifo cannot turn the fifo.lock case into a
  // second missing-file case.
  ASSERT_EQ(mkfifo((dir.path() / "fifo.lock").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder.lock");
  // The names cover a dangling symlink, a symlink to a real file, a FIFO, a directory and a path
  // whose parent folder does not exist.
  for (const char* name :
       {"dangling.lock", "link.lock", "fifo.lock", "folder.lock", "missing/a.lock"}) {
    FileLock lock(dir.str() + "/" + name);
    EXPECT_EQ(lock.tryAcquire(), Result::kUnavailable) << name;
    EXPECT_FALSE(lock.held()) << name;
  }
  EXPECT_FALSE(fs::exists(target));  // nothing made through the link
}

TEST(FileLock, AnotherUsersFileIsNotUsedWhereOwnIsRequired) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  const auto path = dir.write("a.lock", "");
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  FileLock::Options own;
  own.mustBeOwn = true;
  // The same foreign-owned file is refused when mustBeOwn is set and locked normally when it is
  // not.
  FileLock lock(path.string(), own);
  EXPECT_EQ(lock.tryAcquire(), Result::kUnavailable);
  FileLock shared(path.string());
  EXPECT_EQ(shared.tryAcquire(), Result::kAcquired);
}

}  // namespace
}  // namespace lumika
