// A real kill -9 at each rename of a change of the favorites store: a small program makes the
// change under strace, which kills it when it enters its n-th rename; the store read
// afterwards holds the old state or the new one, and every favorite keeps its own photo.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "core/favorites/favorites_store.h"
#include "core/text/text_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika::test {
namespace {

using Lines = std::vector<std::string>;

struct State {
  Lines folders, keys, sources;
  bool operator==(const State&) const = default;
};

FavoritesFiles filesIn(const TempDir& dir) {
  return {dir.str() + "/OkiniF.dat", dir.str() + "/Okini.dat", dir.str() + "/Okini2.dat",
          dir.str() + "/Thumbnail"};
}

// Eight favorites p1..p8 in folder A, of the photos /photos/p1..p8.jpg.
void writeEight(const TempDir& dir) {
  Lines keys, sources;
  for (int i = 1; i <= 8; ++i) {
    keys.push_back("A\\p" + std::to_string(i) + ".jpg");
    sources.push_back("/photos/p" + std::to_string(i) + ".jpg");
  }
  ASSERT_TRUE(writeTextLinesAtomic(filesIn(dir).folders, {"A"}));
  ASSERT_TRUE(writeTextLinesAtomic(filesIn(dir).keys, keys));
  ASSERT_TRUE(writeTextLinesAtomic(filesIn(dir).sources, sources));
}

// The store as the next run reads it; nothing may need telling.
State read(const TempDir& dir) {
  ScriptedPrompter prompter;
  FavoritesStore store(filesIn(dir), prompter);
  store.LoadFavoritesStore();
  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().lines.front();
  return {store.folders(), store.keys(), store.sources()};
}

// The digits before the extension: p4.jpg and r4.jpg are both favorite 4.
std::string number(const std::string& text) {
  const size_t end = text.rfind('.');
  size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  return text.substr(start, end - start);
}

// Runs the driver, under strace killing it at its n-th rename when n > 0. True when it was
// killed.
bool runDriver(const TempDir& dir, const std::string& op, int n) {
  std::string command;
  if (n > 0)
    command = "strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 "
              "-e inject=rename,renameat,renameat2:signal=KILL:when=" + std::to_string(n) + " ";
  command += std::string("'") + LUMIKA_FAVORITES_KILL_DRIVER + "' '" + dir.str() + "' " + op;
  const int status = std::system(command.c_str());
  const bool killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                      (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
  EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << command;
  return killed;
}

TEST(FavoritesKill, AKillAtAnyRenameLeavesTheOldOrTheNewStoreWithEveryPhotoInPlace) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed";
  for (const std::string op : {"remove", "rename-folder", "move", "add", "rename"}) {
    TempDir reference;
    ASSERT_NO_FATAL_FAILURE(writeEight(reference));
    const State before = read(reference);
    runDriver(reference, op, 0);
    const State after = read(reference);
    ASSERT_NE(before, after) << op;

    int kills = 0, oldSeen = 0, newSeen = 0;
    for (int n = 1; n <= 8; ++n) {
      TempDir dir;
      ASSERT_NO_FATAL_FAILURE(writeEight(dir));
      const bool killed = runDriver(dir, op, n);
      const State state = read(dir);
      EXPECT_TRUE(state == before || state == after) << op << ", killed at rename " << n;
      ASSERT_EQ(state.keys.size(), state.sources.size());
      for (size_t i = 0; i < state.keys.size(); ++i)
        EXPECT_EQ(number(state.keys[i]), number(state.sources[i])) << op << ", rename " << n;
      if (!killed) {
        EXPECT_EQ(state, after) << op;
        break;
      }
      ++kills;
      oldSeen += state == before;
      newSeen += state == after;
    }
    // Every change has at least its one rename; one of several files is made at the
    // journal's rename, so a kill before it keeps the old store and one after it the new.
    EXPECT_GE(kills, 1) << op;
    EXPECT_GE(oldSeen, 1) << op;
    if (op != "rename") {
      EXPECT_GE(newSeen, 1) << op;
    }
  }
}

}  // namespace
}  // namespace lumika::test
