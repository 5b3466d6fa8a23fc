// Time of a folder scan with name order against a plain readdir + stat of the same folder.
// Creates 10000 small photos in a scratch folder (removed afterwards) and prints both medians
// and their ratio.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/library/scan_folder.h"
#include "core/library/sort_list.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentPrompter : public lumika::Prompter {
 public:
  void ShowMessageLines(const lumika::MessageLines&) override {}
  int AskYesNo(const lumika::MessageLines&) override { return 2; }
  int AskChoice(const lumika::MessageLines&, const std::vector<std::string>&) override { return 0; }
};

// Reference: every name of the folder read and every entry stat'ed.
size_t readdirAndStat(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  size_t files = 0;
  struct stat st;
  while (dirent* e = readdir(dir)) {
    if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) ++files;
  }
  closedir(dir);
  return files;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "scan-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  const std::string folder = tmpl;

  // Names in random order, as a camera folder copied in pieces would have them.
  const char* exts[] = {".jpg", ".JPG", ".jpeg", ".bmp", ".tif"};
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%05d%s", i, exts[i % 5]);
    names.push_back(name);
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(42));
  for (const std::string& name : names) {
    int fd = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    if (write(fd, "photo", 5) != 5) return 1;
    close(fd);
  }

  lumika::PhotoExtensions extensions;
  SilentPrompter prompter;
  lumika::ScanContext context{.extensions = extensions, .sortMode = 1, .prompter = prompter};
  lumika::PhotoList list;
  list.currentFolder = folder;

  size_t referenceFiles = 0;
  auto scan = [&] { lumika::scanFolder(list, context); };
  auto reference = [&] { referenceFiles = readdirAndStat(folder); };
  scan();  // warm the caches
  reference();

  // The runs alternate, so that both sides see the same load of a shared machine.
  const int runs = 31;
  std::vector<double> scanTimes, referenceTimes, sortTimes;
  std::vector<lumika::PhotoEntry> sorted;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    scan();
    scanTimes.push_back(msSince(start));
    start = Clock::now();
    reference();
    referenceTimes.push_back(msSince(start));
    // The share of the name order: sorting the scanned entries once more.
    sorted = list.entries();
    start = Clock::now();
    lumika::sortList(sorted, 1, 1, folder);
    sortTimes.push_back(msSince(start));
  }
  const double scanMs = median(scanTimes), referenceMs = median(referenceTimes);

  std::printf("photos listed: %d (reference saw %zu files)\n", list.count(), referenceFiles);
  std::printf("scanFolder + name sort:  %8.2f ms (median of %d)\n", scanMs, runs);
  std::printf("  of which name sort:     %8.2f ms\n", median(sortTimes));
  std::printf("readdir + stat of all:   %8.2f ms (median of %d)\n", referenceMs, runs);
  std::printf("ratio: %.2fx (goal <= 1.5x)\n", scanMs / referenceMs);

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return list.count() == 10000 ? 0 : 1;
}
