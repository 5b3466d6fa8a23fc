/*
 * Tests starting other programs with a photo path, using a shell-script recorder as the program.
 * The recorder writes each argument it gets, followed by a zero byte, to a record file that the
 * test reads back and compares. The awkward names cover spaces, quotes, a leading dash, invalid
 * UTF-8, shell syntax, a percent escape and Japanese text. Each must arrive as one unchanged
 * argument through a desktop entry, through openWithDefaultApplication and through spawnDetached.
 */
#include "platform/desktop_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <filesystem>

#include "platform/qt_platform.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// A program that writes its arguments, each ended by a zero byte, into `record` (whole, by a
// rename, so that a reader never sees half of it).
fs::path writeRecorder(const test::TempDir& dir, const std::string& name, const fs::path& record) {
  // The record path sits inside single quotes in the script, so it must not contain one; the
  // arguments pass through "$@" and are never split again.
  const fs::path script = dir.write(
      name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record.string() +
                ".part'\nmv '" + record.string() + ".part' '" + record.string() + "'\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

// The arguments the recorder got, once it has run.
std::vector<std::string> recordedArguments(const fs::path& record) {
  // Returns a marker argument instead of failing when no record appears within five seconds, so
  // the comparison that follows shows why it failed.
  if (!QTest::qWaitFor([&] { return fs::exists(record); }, 5000)) return {"(never started)"};
  std::vector<std::string> args;
  std::string all = test::readFile(record);
  // Splits the record at each zero byte; the trailing zero leaves nothing after the last argument,
  // so "a\0b c\0" gives "a" and "b c".
  for (size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
    args.push_back(all.substr(start, end - start));
  // The record is removed so that the next launch's wait only sees its own file.
  fs::remove(record);
  return args;
}

// Names that a shell or a careless split would change.
const char* const kAwkwardNames[] = {"with space.jpg", "quote\"and'apostrophe.jpg", "-rf.jpg",
                                     "bad\xff\xfe utf8.jpg", "$(touch x) `y` %f;|&.jpg",
                                     "percent%20name.jpg", "日本語 の 写真.JPG"};

TEST(DesktopLaunch, TheEntryGetsTheFileAsOneUnchangedArgument) {
  test::TempDir dir;
  const fs::path record = dir.path() / "args";
  const fs::path recorder = writeRecorder(dir, "bin/record", record);
  // Exec puts --first before %f, so the expected arguments are that flag followed by the photo
  // path.
  const fs::path entry = dir.write(
      "apps/recorder.desktop", "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" +
                                   recorder.string() + "\" --first %f\n");
  for (const char* name : kAwkwardNames) {
    const std::string photo = dir.write(std::string("photos/") + name, "jpeg").string();
    std::string error;
    ASSERT_TRUE(launchDesktopEntryWithFile(entry.string(), photo, &error)) << error;
    EXPECT_EQ(recordedArguments(record), (std::vector<std::string>{"--first", photo})) << name;
  }
}

TEST(DesktopLaunch, BrokenEntriesAndMissingProgramsAreErrors) {
  test::TempDir dir;
  const fs::path noProgram = dir.write(
      "a.desktop", "[Desktop Entry]\nType=Application\nName=x\nExec=/nonexistent/prog %f\n");
  const fs::path noExec = dir.write("b.desktop", "[Desktop Entry]\nType=Application\nName=x\n");
  // A program that does not exist, an entry without Exec and an entry file that does not exist
  // must each return false with a non-empty error.
  for (const fs::path& entry : {noProgram, noExec, dir.path() / "missing.desktop"}) {
    std::string error;
    EXPECT_FALSE(launchDesktopEntryWithFile(entry.string(), "/tmp/x.jpg", &error)) << entry;
    EXPECT_FALSE(error.empty());
  }
}

TEST(DesktopLaunch, DefaultApplicationAndNewCopyPassThePathUnchanged) {
  test::TempDir dir;
  const fs::path record = dir.path() / "args";
  // Named xdg-open and put first on PATH, this recorder is the program that
  // openWithDefaultApplication runs in this test.
  writeRecorder(dir, "bin/xdg-open", record);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString((dir.path() / "bin").string()) + ":" + oldPath);
  QtPlatform platform;
  for (const char* name : kAwkwardNames) {
    const std::string photo = (dir.path() / name).string();
    std::string error;
    EXPECT_TRUE(platform.openWithDefaultApplication(photo, &error)) << error;
    EXPECT_EQ(recordedArguments(record), std::vector<std::string>{photo}) << name;
  }
  // PATH is restored so that later tests search the old path.
  qputenv("PATH", oldPath);

  // The new copy is started the same way, with the program's own path first.
  const fs::path program = writeRecorder(dir, "Lumika2", record);
  const std::string photo = (dir.path() / kAwkwardNames[3]).string();
  // The script writes only the arguments that follow its own path, so the record holds just the
  // photo, here the name with invalid UTF-8 bytes.
  ASSERT_TRUE(spawnDetached({program.string(), photo}, nullptr));
  EXPECT_EQ(recordedArguments(record), std::vector<std::string>{photo});
  std::string error;
  // A program path that does not exist makes spawnDetached return false and fill in the error.
  EXPECT_FALSE(spawnDetached({(dir.path() / "none").string()}, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lumika
