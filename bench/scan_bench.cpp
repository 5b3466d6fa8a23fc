// Time of a folder scan with name order against a plain lister of the same folder: readdir +
// stat of every entry, the photos picked by their extension, then their names sorted. Creates
// 10000 small photos and 500 other files (side files, notes) in a scratch folder (removed
// afterwards); the two run by turns, and the program's list must hold the same photos in the
// same order as the reference's. Prints both medians and their ratio.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/library/scan_folder.h"
#include "core/library/sort_list.h"
#include "bench_clock.h"

namespace {


class SilentPrompter : public lumika::Prompter {
 public:
  void ShowMessageLines(const lumika::MessageLines&) override {}
  int AskYesNo(const lumika::MessageLines&) override { return 2; }
  int AskChoice(const lumika::MessageLines&, const std::vector<std::string>&) override { return 0; }
};

const char* const kPhotoExtensions[] = {".jpg", ".jpeg", ".bmp", ".tif"};

bool isPhotoName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* photo : kPhotoExtensions)
    if (ext == photo) return true;
  return false;
}

// Reference: every name of the folder read and every entry stat'ed; the photos' names kept.
void readdirAndStat(const std::string& folder, std::vector<std::string>& photos) {
  photos.clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  struct stat st;
  while (dirent* e = readdir(dir)) {
    if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode) &&
        isPhotoName(e->d_name))
      photos.emplace_back(e->d_name);
  }
  closedir(dir);
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::printf("load average at the start: %s\n", loadAverage().c_str());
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
  // Files that are no photos: side files and notes beside some of them.
  for (int i = 0; i < 500; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%05d%s", i * 20, i % 2 ? ".xmp" : ".txt");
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

  std::vector<std::string> referenceNames;
  auto scan = [&] { lumika::scanFolder(list, context); };
  auto reference = [&] { readdirAndStat(folder, referenceNames); };
  auto referenceSort = [&] { std::sort(referenceNames.begin(), referenceNames.end()); };
  scan();  // warm the caches
  reference();

  // The runs alternate, so that both sides see the same load of a shared machine.
  const int runs = 31;
  std::vector<double> scanTimes, referenceTimes, referenceSortTimes, sortTimes;
  std::vector<lumika::PhotoEntry> sorted;
  bool sameList = true;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    scan();
    scanTimes.push_back(msSince(start));
    start = Clock::now();
    reference();
    referenceTimes.push_back(msSince(start));
    start = Clock::now();
    referenceSort();
    referenceSortTimes.push_back(msSince(start));
    // The names differ in their numbers only, so the byte order is the name order.
    std::vector<std::string> listed;
    for (const auto& e : list.entries()) listed.push_back(e.name);
    sameList = sameList && listed == referenceNames;
    // The share of the name order: sorting the scanned entries once more.
    sorted = list.entries();
    start = Clock::now();
    lumika::sortList(sorted, 1, 1, folder);
    sortTimes.push_back(msSince(start));
  }
  const double scanMs = median(scanTimes), referenceMs = median(referenceTimes);
  const double referenceSortMs = median(referenceSortTimes);

  std::printf("10000 photos and 500 other files, warm caches, medians of %d runs taken by turns\n",
              runs);
  std::printf("scanFolder + name sort:        %8.2f ms\n", scanMs);
  std::printf("  of which name sort:           %8.2f ms\n", median(sortTimes));
  std::printf(
      "reference: readdir + stat of all, photos picked: %8.2f ms; their names sorted: "
      "%.2f ms more\n",
      referenceMs, referenceSortMs);
  std::printf("ratio to readdir + stat: %.2fx (goal <= 1.5x) %s; to the whole reference: %.2fx\n",
              scanMs / referenceMs, scanMs / referenceMs <= 1.5 ? "met" : "MISSED",
              scanMs / (referenceMs + referenceSortMs));
  std::printf("photos listed: program %d, reference %zu; %s\n", list.count(), referenceNames.size(),
              sameList ? "the same names in the same order in every run" : "LISTS DIFFER");
  std::printf("load average at the end: %s\n", loadAverage().c_str());

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!sameList) std::fprintf(stderr, "the program's list differs from the reference's\n");
  return sameList && list.count() == 10000 ? 0 : 1;
}
