#include "core/files/directory_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The watcher reports through the event loop of the thread that owns it.
void ensureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "core_tests";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);  // lives as long as the test program
}

void runFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until done() or the time is up.
bool runUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds) runFor(10);
  return done();
}

struct Watcher : ::testing::Test {
  void SetUp() override { ensureApplication(); }
  test::TempDir dir;
  std::vector<std::string> reports;
  std::vector<HookSubscription> listening;
  void listen(TDirectoryWatcher& w) {
    listening.push_back(w.changed.subscribe([this](const std::string& d) { reports.push_back(d); }));
  }
};

// A burst of files gives one report, after the last of them.
TEST_F(Watcher, BurstFoldsIntoOneReportAfterTheLast) {
  TDirectoryWatcher w(dir.str());
  listen(w);
  EXPECT_EQ(w.DelayTime(), 1000);
  bool reportedDuringBurst = false;
  for (int i = 0; i < 10; ++i) {
    dir.write("p" + std::to_string(i) + ".jpg", std::string(1000, 'x'));
    runFor(50);  // much shorter than the delay: the timer starts again
    reportedDuringBurst = reportedDuringBurst || !reports.empty();
  }
  EXPECT_FALSE(reportedDuringBurst);
  ASSERT_TRUE(runUntil([&] { return !reports.empty(); }, 3000));
  runFor(300);
  EXPECT_EQ(reports, std::vector<std::string>{dir.str()});
}

TEST_F(Watcher, WithoutDelayEveryChangeIsReportedAtOnce) {
  TDirectoryWatcher w(dir.str());
  listen(w);
  w.Delay = false;
  dir.write("a.jpg", "x");
  EXPECT_TRUE(runUntil([&] { return !reports.empty(); }, 2000));
}

TEST_F(Watcher, OnlyTheFolderItselfIsWatched) {
  fs::create_directories(dir.path() / "sub");
  TDirectoryWatcher w(dir.str());
  listen(w);
  w.Delay = false;
  dir.write("sub/a.jpg", "x");  // inside a subfolder: not seen
  runFor(200);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Watcher, NothingToWatchAndFoldersThatComeBack) {
  TDirectoryWatcher none;
  EXPECT_FALSE(none.watching());
  TDirectoryWatcher missing((dir.path() / "nope").string());
  EXPECT_FALSE(missing.watching());

  const fs::path shown = dir.path() / "shown";
  fs::create_directories(shown);
  TDirectoryWatcher w(shown.string());
  listen(w);
  w.Delay = false;
  ASSERT_TRUE(w.watching());
  fs::remove_all(shown);
  ASSERT_TRUE(runUntil([&] { return !reports.empty(); }, 2000));  // the folder went
  runUntil([&] { return !w.watching(); }, 1000);
  EXPECT_FALSE(w.watching());

  // Made anew and handed over again by the next scan: watched again.
  fs::create_directories(shown);
  w.setDirectory(shown.string());
  EXPECT_TRUE(w.watching());
  reports.clear();
  dir.write("shown/a.jpg", "x");
  EXPECT_TRUE(runUntil([&] { return !reports.empty(); }, 2000));
}

TEST_F(Watcher, AnotherFolderReplacesTheWatchAndDropsThePendingReport) {
  fs::create_directories(dir.path() / "one");
  fs::create_directories(dir.path() / "two");
  TDirectoryWatcher w((dir.path() / "one").string());
  listen(w);
  w.setDelayTime(200);
  dir.write("one/a.jpg", "x");
  runFor(50);
  w.setDirectory((dir.path() / "two").string());
  dir.write("one/b.jpg", "x");
  runFor(400);
  EXPECT_TRUE(reports.empty());
  dir.write("two/c.jpg", "x");
  ASSERT_TRUE(runUntil([&] { return !reports.empty(); }, 2000));
  EXPECT_EQ(reports[0], (dir.path() / "two").string());
}

// Folder names are bytes: one that is not UTF-8 is watched like any other.
TEST_F(Watcher, FolderNameThatIsNotUtf8) {
  const fs::path folder = dir.path() / "\x83\x65\x83\x58\x83\x67";
  fs::create_directories(folder);
  TDirectoryWatcher w(folder.string());
  listen(w);
  w.Delay = false;
  ASSERT_TRUE(w.watching());
  dir.write("\x83\x65\x83\x58\x83\x67/a.jpg", "x");
  EXPECT_TRUE(runUntil([&] { return !reports.empty(); }, 2000));
}

}  // namespace
}  // namespace lumika
