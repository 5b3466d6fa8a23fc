#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::TempDir;

// True when another process can take the lock on the file at this moment.
std::optional<bool> freeForAnotherProcess(const std::string& path) {
  const QString flock = QStandardPaths::findExecutable("flock");
  if (flock.isEmpty()) return std::nullopt;
  return QProcess::execute(flock, {"-n", QString::fromStdString(path), "true"}) == 0;
}

TEST(InstanceLock, OnlyOneHolderAtATime) {
  TempDir dir;
  InstanceLock first(dir.str());
  EXPECT_EQ(first.path(), dir.str() + "/Lumika2.lock");
  EXPECT_TRUE(first.tryAcquire());
  EXPECT_TRUE(first.tryAcquire());  // asking again keeps it
  EXPECT_TRUE(first.held());
  {
    // A second open of the same file is another holder, even in this process.
    InstanceLock second(dir.str() + "/");
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.held());
    if (auto free = freeForAnotherProcess(first.path())) {
      EXPECT_FALSE(*free);
    }

    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(second.tryAcquire());
    EXPECT_FALSE(first.tryAcquire());
  }  // the destructor gives it up
  EXPECT_TRUE(first.tryAcquire());
  first.release();
  if (auto free = freeForAnotherProcess(first.path())) {
    EXPECT_TRUE(*free);
  }
}

TEST(InstanceLock, StartedProgramsDoNotInheritTheLock) {
  TempDir dir;
  auto held = std::make_unique<InstanceLock>(dir.str());
  ASSERT_TRUE(held->tryAcquire());
  // A second copy started by this one (new window) must not keep the lock alive after
  // this copy has ended.
  QProcess child;
  child.start("sleep", {"10"});
  ASSERT_TRUE(child.waitForStarted());
  held.reset();
  InstanceLock next(dir.str());
  EXPECT_TRUE(next.tryAcquire());
  child.kill();
  child.waitForFinished();
}

TEST(InstanceLock, PerUserInTheRuntimeFolderElseInTemp) {
  TempDir dir;
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", dir.str().c_str(), 1);
  EXPECT_EQ(InstanceLock().path(), dir.str() + "/Lumika2.lock");
  unsetenv("XDG_RUNTIME_DIR");
  // The temp folder is shared by all users: the name carries the user id.
  const std::string inTemp =
      (std::filesystem::temp_directory_path() / ("Lumika2-" + std::to_string(geteuid()) + ".lock"))
          .string();
  EXPECT_EQ(InstanceLock().path(), inTemp);
  if (saved) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
}

// A lock file that cannot be used (a link planted in its place, another user's file, a
// missing folder) is no sign of another running copy: the window is not cascaded for it.
TEST(InstanceLock, UnusableLockFileIsNoOtherCopy) {
  TempDir dir;
  InstanceLock nowhere(dir.str() + "/missing");
  EXPECT_TRUE(nowhere.tryAcquire());
  EXPECT_FALSE(nowhere.held());

  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "Lumika2.lock");
  InstanceLock linked(dir.str());
  EXPECT_TRUE(linked.tryAcquire());
  EXPECT_FALSE(linked.held());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));  // not followed

  if (geteuid() == 0) {
    TempDir other;
    const auto file = other.write("Lumika2.lock", "");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    InstanceLock foreign(other.str());
    EXPECT_TRUE(foreign.tryAcquire());
    EXPECT_FALSE(foreign.held());
  }
}

}  // namespace
}  // namespace lumika
