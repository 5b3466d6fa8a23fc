#pragma once
// What the two transfer benchmarks share: photo files with spread last-write times, the
// commands of the reference grouped by date folder, a quiet prompter and the median.
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/files/transfer_engine.h"
#include "core/files/transfer_kinds.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"

namespace transfer_bench {

class QuietPrompter : public lumika::Prompter {
 public:
  void ShowMessageLines(const lumika::MessageLines& lines) override {
    for (const auto& l : lines) std::fprintf(stderr, "message: %s\n", l.c_str());
  }
  int AskYesNo(const lumika::MessageLines&) override { return 1; }
  int AskChoice(const lumika::MessageLines&, const std::vector<std::string>&) override { return 1; }
};

// No desktop: nothing goes to a trash (the benchmarks never overwrite).
class NoPlatform : public lumika::Platform {
 public:
  lumika::ShellFolders shellFolders() override { return {}; }
  bool moveToTrash(const std::string&, std::string* e) override {
    if (e) *e = "no trash here";
    return false;
  }
  bool openDocument(const std::string&) override { return false; }
  bool startNewWindow(const std::string&) override { return false; }
  std::optional<std::string> browseFolder(const std::string&, const std::string&, bool) override {
    return std::nullopt;
  }
  void showErrorBox(const std::string&) override {}
  bool tryAcquireInstanceLock() override { return true; }
};

// count files IMG_NNNN.JPG of `bytes` each, last written on one of ten days.
inline void writePhotos(const std::filesystem::path& folder, int count, size_t bytes) {
  std::filesystem::create_directories(folder);
  std::string data(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
  const time_t base = 1700000000;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(bytes));
    const struct timeval times[2] = {{base + i * 1700, 0}, {base + (i % 10) * 86400 + i, 0}};
    ::utimes(path.c_str(), times);
  }
}

// The files of a folder by the date folder they belong in.
inline std::map<std::string, std::vector<std::string>> byDateFolder(
    const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::string>> groups;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    groups[lumika::dateFolderOf(e.path().string())].push_back(e.path().filename().string());
  }
  return groups;
}

// A shell script that runs `command` (cp -p, mv) once per date folder with all its files.
inline std::string groupedScript(const std::filesystem::path& from, const std::filesystem::path& to,
                                 const std::string& command) {
  std::string script = "set -e\n";
  for (const auto& [date, names] : byDateFolder(from)) {
    const std::string dir = (to / date).string();
    script += "mkdir -p '" + dir + "'\n" + command;
    for (const auto& n : names) script += " '" + (from / n).string() + "'";
    script += " '" + dir + "/'\n";
  }
  return script;
}

// One round: the engine's run, then the reference script, each timed after a sync so that
// neither pays for writing back the other's pages. False (with a line on stderr) when the
// engine did not handle every photo or the script failed.
inline bool timeRound(lumika::TransferRun& run, int count, const std::filesystem::path& script,
                      std::vector<double>& engine, std::vector<double>& reference) {
  ::sync();
  auto t0 = Clock::now();
  const lumika::TransferResult result = run.runToEnd();
  engine.push_back(msSince(t0));
  if (result.transferred != count || result.failed) {
    std::fprintf(stderr, "the engine handled %d of %d photos\n", result.transferred, count);
    return false;
  }
  ::sync();
  t0 = Clock::now();
  if (std::system(("sh '" + script.string() + "'").c_str()) != 0) return false;
  reference.push_back(msSince(t0));
  return true;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace transfer_bench
