// The change watcher against a copy by another program: 200 photos copied into the shown
// folder must give one rescan, about one delay (1000 ms) after the last file arrived. Two
// runs: `cp -p` of all photos at once, and a slow copy of one photo every 20 ms (a card
// reader), both started as separate processes. Prints the number of rescans, the delay from
// the end of the copy to the rescan beside the configured delay, and the photos listed.
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_clock.h"
#include "core/files/directory_watcher.h"
#include "core/files/watch_reconcile.h"
#include "core/library/scan_folder.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 200;
constexpr int kPhotoBytes = 400 * 1024;

class SilentPrompter : public lumika::Prompter {
 public:
  void ShowMessageLines(const lumika::MessageLines&) override {}
  int AskYesNo(const lumika::MessageLines&) override { return 2; }
  int AskChoice(const lumika::MessageLines&, const std::vector<std::string>&) override { return 0; }
};

struct Window : lumika::ReconcileHost {
  lumika::PhotoList list;
  lumika::PhotoExtensions extensions;
  SilentPrompter prompter;
  std::vector<Clock::time_point> rescans;
  void rebuildTree(const std::string&) override {}
  void scanFolder() override {
    rescans.push_back(Clock::now());
    lumika::scanFolder(list, lumika::ScanContext{extensions, 1, 1, prompter});
  }
  void redrawStrips(int, bool) override {}
};

void runFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void makePhotos(const fs::path& folder) {
  fs::create_directories(folder);
  std::mt19937 random(7);
  std::string bytes(kPhotoBytes, '\0');
  for (int i = 0; i < kPhotos; ++i) {
    for (char& b : bytes) b = static_cast<char>(random());
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), kPhotoBytes);
  }
}

// Runs a shell command as its own process; returns when it has ended.
void runCommand(const std::string& command) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
}

void measure(const char* what, const fs::path& source, const fs::path& shown,
             const std::string& command) {
  fs::remove_all(shown);
  fs::create_directories(shown);
  Window window;
  window.list.currentFolder = shown.string();
  window.list.folderSlot = 0;
  window.scanFolder();
  window.rescans.clear();
  window.list.watchEnabled = true;

  lumika::TDirectoryWatcher watcher(shown.string());
  const std::array<std::string, 4> roots{};
  const lumika::HookSubscription reconciling = watcher.changed.subscribe([&](const std::string&) {
    lumika::reconcileWithFolder(window.list, window.extensions, roots, window);
  });

  Clock::time_point copyStart = Clock::now(), copyEnd;
  std::atomic<bool> copied = false;
  std::thread copier([&] {
    runCommand(command);
    copyEnd = Clock::now();
    copied = true;
  });
  while (!copied) runFor(20);
  copier.join();
  runFor(watcher.DelayTime() + 1500);  // room for a late or a second rescan

  std::printf("%s: copy of %d photos took %.0f ms; rescans: %zu", what, kPhotos,
              std::chrono::duration<double, std::milli>(copyEnd - copyStart).count(),
              window.rescans.size());
  if (!window.rescans.empty()) {
    std::printf(
        "; first rescan %.0f ms after the copy ended (delay timer %d ms, ratio %.2f)",
        std::chrono::duration<double, std::milli>(window.rescans.front() - copyEnd).count(),
        watcher.DelayTime(),
        std::chrono::duration<double, std::milli>(window.rescans.front() - copyEnd).count() /
            watcher.DelayTime());
  }
  std::printf("; photos listed: %d\n", window.list.count());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ScratchFolder scratch("lumika-watcher-bench");
  const fs::path source = scratch.root / "card";
  const fs::path shown = scratch.root / "shown";
  makePhotos(source);
  measure("cp -p at once", source, shown,
          "cp -p '" + source.string() + "'/*.JPG '" + shown.string() + "'/");
  measure("one photo every 20 ms", source, shown,
          "for f in '" + source.string() + "'/*.JPG; do cp -p \"$f\" '" + shown.string() +
              "'/; sleep 0.02; done");
  return 0;
}
