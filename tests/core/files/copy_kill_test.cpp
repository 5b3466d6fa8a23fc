// A copy killed part way (at a chosen system call, by strace's fault injection) leaves no
// file under the photo's name and the source as it was; what it left is removed later.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/services/file_copy.h"
#include "support/temp_dir.h"
#include "transfer_fixture.h"

extern char** environ;

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Runs argv and waits; the raw wait status, or -1 when it could not start.
int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

bool killedBySigkill(int status) {
  // strace passes the tracee's death on: it kills itself with the same signal.
  return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
         (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

// The driver under strace, killed at the `when`th call of one of `calls`.
int runKilledAt(const std::string& calls, int when, const std::string& mode,
                const std::string& from, const std::string& to) {
  return run({"strace", "-f", "-qq", "-o", "/dev/null",
              "-e", "inject=" + calls + ":signal=SIGKILL:when=" + std::to_string(when),
              LUMIKA_COPY_KILL_DRIVER, mode, from, to});
}

bool straceWorks() {
  const int status = run({"strace", "-f", "-qq", "-o", "/dev/null", "true"});
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string randomBytes(size_t size) {
  std::mt19937 gen(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen());
  return bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

constexpr const char* kRenames = "rename,renameat,renameat2";

TEST(CopyKill, ATransferKilledMidCopyOrAtItsRenameLeavesNoPartialPhoto) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* what;
    const char* calls;
    int when;
  } cases[] = {
      {"in the middle of the bytes", "copy_file_range", 2},  // the second 4 MB piece
      {"at the rename", kRenames, 1},
  };
  const time_t taken = test::localTime(2004, 1, 3, 10, 0, 0);
  const std::string photo = randomBytes(10u << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path camera = dir.path() / "camera";
    const fs::path target = dir.path() / "target";
    fs::create_directories(target);
    test::writePhoto(dir, "camera/a2.jpg", photo, taken);
    fs::permissions(camera / "a2.jpg", fs::perms(0644));

    EXPECT_TRUE(killedBySigkill(runKilledAt(c.calls, c.when, "transfer", camera, target)));
    EXPECT_FALSE(fs::exists(target / "a2.jpg"));
    EXPECT_EQ(readFile(camera / "a2.jpg"), photo);
    EXPECT_EQ(test::mtimeOf(camera / "a2.jpg"), taken);
    // What the kill left is a temporary file of ours, and nothing else.
    const std::vector<std::string> left = namesIn(target);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(isCopyTemporaryName(left[0])) << left[0];

    // Fresh, it stays (it could be a copy under way); a minute on, it is stale and goes.
    EXPECT_EQ(removeStaleCopyTemporaries(target, ::time(nullptr)), 0);
    EXPECT_EQ(removeStaleCopyTemporaries(target, ::time(nullptr) + 61), 1);
    // The next run copies the whole photo.
    const int again = run({LUMIKA_COPY_KILL_DRIVER, "transfer", camera, target});
    EXPECT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0);
    EXPECT_EQ(namesIn(target), std::vector<std::string>{"a2.jpg"});
    EXPECT_EQ(readFile(target / "a2.jpg"), photo);
    EXPECT_EQ(test::mtimeOf(target / "a2.jpg"), taken);
    EXPECT_EQ(test::modeOf(target / "a2.jpg"), 0644u);
  }
}

TEST(CopyKill, AMoveToAnotherFileSystemKilledAtItsRenameKeepsTheSource) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  char shm[] = "/dev/shm/lumika-kill-XXXXXX";
  if (!::mkdtemp(shm)) GTEST_SKIP() << "no /dev/shm";
  test::TempDir dir;
  struct stat a, b;
  if (::stat(shm, &a) != 0 || ::stat(dir.str().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
    fs::remove_all(shm);
    GTEST_SKIP() << "/dev/shm is not another file system here";
  }
  const std::string photo = randomBytes(3u << 20);
  const fs::path source = fs::path(shm) / "P_0004.JPG";
  {
    FILE* f = std::fopen(source.c_str(), "wb");
    std::fwrite(photo.data(), 1, photo.size(), f);
    std::fclose(f);
  }
  const fs::path target = dir.path() / "P_0004.JPG";
  // The first rename is the move itself, refused across file systems; the second names the
  // finished copy.
  const int status = runKilledAt(kRenames, 2, "move", source, target);
  const bool sourceKept = fs::exists(source) && readFile(source) == photo;
  fs::remove_all(shm);
  EXPECT_TRUE(killedBySigkill(status));
  EXPECT_TRUE(sourceKept);
  EXPECT_FALSE(fs::exists(target));
  const std::vector<std::string> left = namesIn(dir.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(isCopyTemporaryName(left[0])) << left[0];
}

}  // namespace
}  // namespace lumika
