// Start-up with plug-ins: the time SearchPlugins takes to find, load and ask the seven bundled
// plug-ins and twenty more (copies of them under other names in the data folder, so plug-ins
// the user added: each asked once by a helper process, at the first start after it was added,
// "first"; later starts take what the helpers said from the data folder, "median"), against
// the same search of an empty folder. Needs the program folder of the build (the bundled
// plug-ins beside Lumika2): run from the build folder or give it as the first argument.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/plugins/spis.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Timing {
  double first = 0, median = 0, best = 0;
  int loaded = 0;
};

Timing timeSearch(const std::string& programDir, const std::string& dataDir, int rounds) {
  std::vector<double> ms;
  Timing t;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = Clock::now();
    lumika::SpiFolders folders{"", dataDir, programDir};
    folders.infoCache = dataDir + "/Lumika2-spi-info.dat";
    lumika::TSPIs spis(folders);
    spis.SearchPlugins("*.spi");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    t.loaded = spis.count();
  }
  t.first = ms.front();
  std::sort(ms.begin(), ms.end());
  t.median = ms[ms.size() / 2];
  t.best = ms.front();
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programDir = argc > 1 ? argv[1] : (fs::current_path() / "Lumika2").string();
  if (!fs::exists(fs::path(programDir) / "ifpng.spi")) {
    std::fprintf(stderr, "no bundled plug-ins in %s\n", programDir.c_str());
    return 1;
  }
  const fs::path root = fs::temp_directory_path() / ("lumika-spi-" + std::to_string(getpid()));
  const fs::path empty = root / "empty", extra = root / "extra", bare = root / "bare";
  fs::create_directories(empty);
  fs::create_directories(extra);
  fs::create_directories(bare);
  const char* bundled[] = {"ifpng", "ifgif", "ifwebp", "ifheif", "ifavif", "ifjxl", "iftiff"};
  for (int i = 0; i < 20; ++i)
    fs::copy_file(fs::path(programDir) / (std::string(bundled[i % std::size(bundled)]) + ".spi"),
                  extra / ("extra" + std::to_string(10 + i) + ".spi"));

  constexpr int kRounds = 15;
  // The program folder alone stands for a start without plug-ins: an empty folder searched.
  const Timing none = timeSearch(bare.string(), empty.string(), kRounds);
  const Timing six = timeSearch(programDir, empty.string(), kRounds);
  const Timing all = timeSearch(programDir, extra.string(), kRounds);
  std::printf("search, no plug-ins:        first %6.2f ms, median %6.2f ms, best %6.2f ms\n",
              none.first, none.median, none.best);
  std::printf("search, %2d plug-ins:        first %6.2f ms, median %6.2f ms, best %6.2f ms\n",
              six.loaded, six.first, six.median, six.best);
  std::printf("search, %2d plug-ins:        first %6.2f ms, median %6.2f ms, best %6.2f ms\n",
              all.loaded, all.first, all.median, all.best);
  std::printf("added by %d plug-ins: %.2f ms (median), %.2f ms (first); target under 20 ms\n",
              all.loaded, all.median - none.median, all.first - none.first);
  std::error_code ec;
  fs::remove_all(root, ec);
  return all.loaded == 27 ? 0 : 1;
}
