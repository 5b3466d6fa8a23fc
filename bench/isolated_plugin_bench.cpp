// A 24-megapixel PNG through the PNG plug-in run as a plug-in the user added (in a helper
// process, the picture handed back through shared memory) against the same plug-in loaded into
// the program, the same file, in one run: decode and conversion into the viewer's bitmap
// (pluginCapableLoad). The two managers take turns round by round. "first" is the first
// picture after the plug-ins were searched (for the helper: its cold start), "steady" the
// median of the pictures after it. Target: helper / in program <= 1.10 for both.
// Run from the build folder (or give the program folder as the first argument).
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "core/plugins/spis.h"
#include "core/viewing/photo_decoder.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRounds = 5;
constexpr int kSteadyPerRound = 3;

// Smooth gradients with a little noise, as a camera photo compresses.
bool writePng(const fs::path& file) {
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  std::mt19937 rng(7);
  for (int y = 0; y < kHeight; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < kWidth; ++x) {
      const int n = static_cast<int>(rng() % 9) - 4;
      row[3 * x] = static_cast<uchar>(std::clamp(x * 255 / kWidth + n, 0, 255));
      row[3 * x + 1] = static_cast<uchar>(std::clamp(y * 255 / kHeight + n, 0, 255));
      row[3 * x + 2] =
          static_cast<uchar>(std::clamp((x + y) * 255 / (kWidth + kHeight) + n, 0, 255));
    }
  }
  return image.save(QString::fromStdString(file.string()), "PNG", 50);
}

struct Figures {
  std::vector<double> first, steady;
};

// One round: a manager on the folders, the first picture and kSteadyPerRound more.
bool round(const lumika::SpiFolders& folders, bool expectIsolated, const std::string& photo,
           Figures& figures) {
  lumika::TSPIs spis(folders);
  spis.SearchPlugins("*.spi");
  if (spis.count() != 1 || spis.plugin(0).isolated() != expectIsolated) {
    std::fprintf(stderr, "the PNG plug-in did not load as expected\n");
    return false;
  }
  lumika::Bitmap bitmap;
  for (int i = 0; i <= kSteadyPerRound; ++i) {
    const Clock::time_point t0 = Clock::now();
    if (!lumika::pluginCapableLoad(photo, &spis, bitmap).ok() || bitmap.width() != kWidth) {
      std::fprintf(stderr, "the photo was not decoded\n");
      return false;
    }
    (i == 0 ? figures.first : figures.steady).push_back(msSince(t0));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programDir = argc > 1 ? argv[1] : (fs::current_path() / "Lumika2").string();
  const std::string host = programDir + "/lumika2-spi-host";
  if (!fs::exists(fs::path(programDir) / "ifpng.spi") || !fs::exists(host)) {
    std::fprintf(stderr, "no ifpng.spi or lumika2-spi-host in %s\n", programDir.c_str());
    return 1;
  }
  ScratchFolder scratch("lumika-isolated-bench");
  const fs::path own = scratch.root / "program", added = scratch.root / "added";
  fs::create_directories(own);
  fs::create_directories(added);
  // The program's own plug-in in a program folder of its own, and the same file as one the
  // user added to the data folder.
  fs::copy_file(fs::path(programDir) / "ifpng.spi", own / "ifpng.spi");
  fs::copy_file(fs::path(programDir) / "ifpng.spi", added / "userpng.spi");
  const std::string photo = (scratch.root / "photo.png").string();
  if (!writePng(photo)) return 1;
  const lumika::SpiFolders inProgram{"", own.string(), own.string(), host, ""};
  const lumika::SpiFolders isolated{"", added.string(), own.string() + "/none", host, ""};

  const double loadBefore = loadAverage();
  Figures a, b;
  for (int r = 0; r < kRounds; ++r) {
    if (!round(inProgram, false, photo, a) || !round(isolated, true, photo, b)) return 1;
  }
  std::printf("24 MP PNG (%d x %d) through ifpng.spi, %d rounds, load average %.2f -> %.2f\n",
              kWidth, kHeight, kRounds, loadBefore, loadAverage());
  std::printf("%-8s %14s %18s %7s %7s\n", "", "in program ms", "helper process ms", "ratio",
              "goal");
  bool met = true;
  auto line = [&](const char* what, double x, double y) {
    const double ratio = y / x;
    met = met && ratio <= 1.10;
    std::printf("%-8s %14.1f %18.1f %7.3f %7s\n", what, x, y, ratio,
                ratio <= 1.10 ? "met" : "MISSED");
  };
  line("first", median(a.first), median(b.first));
  line("steady", median(a.steady), median(b.steady));
  return met ? 0 : 2;
}
