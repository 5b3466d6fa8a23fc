// The favorites window opened on a favorites folder of 300 favorites whose photos are
// twelve-megapixel JPEGs (4000 x 3000), in the real windows (offscreen unless QT_QPA_PLATFORM
// says otherwise), 8 x 10 grid (79 slots):
// - cold: no thumbnail files; the window is opened and paged through to the end, each page
//   waiting for its thumbnails, until all 300 are made on the thumbnail cache's workers and
//   written. Against `vipsthumbnail --size 80x60` of the same 300 files in as many processes
//   at once as the cache has workers, each on its share of the files (goal: ratio <= 0.6);
//   one process with as many threads, which works file by file, is printed beside it.
// - warm: every thumbnail file there; from the opening until the first grid is drawn (goal
//   under 50 ms).
// First run and median of each; the machine's load is printed with them.
//
// The photos are those of the thumbnail benchmark (/tmp/lumika-thumbs-bench/photos, made once).
// Needs vipsthumbnail (Debian: libvips-tools).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_clock.h"
#include "bench_settings.h"
#include "core/services/prompter.h"
#include "core/session/main_session.h"
#include "platform/qt_platform.h"
#include "scene_photos.h"
#include "scratch_folder.h"
#include "vips_shares.h"
#include "ui/app/viewer_windows.h"
#include "ui/favorites/favorites_window_binder.h"
#include "ui/favorites/okini_form.h"
#include "ui/shell/main_form.h"

namespace {

namespace fs = std::filesystem;
using namespace lumika;

const fs::path kPhotos = "/tmp/lumika-thumbs-bench/photos";
constexpr int kCount = 300;
constexpr int kRounds = 5;

std::string photoName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
  return name;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class QuietPrompter : public Prompter {
 public:
  void ShowMessageLines(const MessageLines& lines) override {
    for (const auto& l : lines) std::printf("  message: %s\n", l.c_str());
  }
  int AskYesNo(const MessageLines&) override { return 2; }
  int AskChoice(const MessageLines&, const std::vector<std::string>&) override { return 0; }
};

void writeStore(const fs::path& data) {
  std::ofstream folders(data / "OkiniF.dat", std::ios::binary);
  folders << "bench\r\n";
  std::ofstream keys(data / "Okini.dat", std::ios::binary);
  std::ofstream sources(data / "Okini2.dat", std::ios::binary);
  for (int i = 0; i < kCount; ++i) {
    keys << "bench\\" << photoName(i) << "\r\n";
    sources << (kPhotos / photoName(i)).string() << "\r\n";
  }
}

// vipsthumbnail of the 300 photos in `processes` processes on shares of them, each on
// `threads` threads; -1 when it failed or left a thumbnail out.
double vips(const fs::path& out, unsigned processes, unsigned threads) {
  std::vector<fs::path> files;
  for (int i = 0; i < kCount; ++i) files.push_back(kPhotos / photoName(i));
  return bench_vips::thumbnailShares(files, out, processes, threads);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench_photos::ensurePhotos(kPhotos, kCount, photoName);

  ScratchFolder scratch("lumika-favorites-bench");
  const fs::path data = scratch.root / "data";
  AppSettings settings = benchSettings();
  settings.displaySize = 3;  // 8 x 10: 79 slots
  if (!writeFreshDataFolder(data, settings)) {
    std::printf("cannot write the data folder %s\n", data.c_str());
    return 1;
  }
  writeStore(data);

  QtPlatform platform;
  QuietPrompter prompter;
  MainSession session(platform, prompter, data.string());
  ViewerWindows windows(session, std::string());
  windows.mainForm().show();
  QElapsedTimer waited;
  waited.start();
  while (!session.activatedOnce && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  windows.favoritesSession().currentFolder = "bench";
  TOkiniForm& okini = windows.favoritesWindow().window();
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const fs::path privateThumbs = data / "Thumbnail" / "OK";

  std::vector<double> cold, reference, oneProcess, warm;
  bool allMade = true, vipsOk = true;
  for (int round = 0; round < kRounds; ++round) {
    // Cold: no thumbnail files; open and page through to the end.
    fs::remove_all(privateThumbs);
    auto start = Clock::now();
    okini.showOpen("");
    for (;;) {
      okini.thumbnails().waitUntilIdle();
      const int before = okini.firstShown();
      okini.pageForward(okini.slotCount());
      if (okini.firstShown() == before) break;
    }
    okini.thumbnails().waitUntilIdle();
    cold.push_back(msSince(start));
    okini.done(0);
    int files = 0;
    for (const auto& f : fs::recursive_directory_iterator(privateThumbs))
      if (f.path().extension() == ".bmp") ++files;
    if (files != kCount) allMade = false;
    const double v = vips(scratch.root / "vips", threads, 1);
    const double one = vips(scratch.root / "vips", 1, threads);
    if (v < 0 || one < 0) vipsOk = false;
    reference.push_back(v);
    oneProcess.push_back(one);

    // Warm: every thumbnail file is there; until the first grid is drawn.
    start = Clock::now();
    okini.showOpen("");
    warm.push_back(msSince(start));
    okini.done(0);
  }

  std::printf("favorites window, %d favorites of %dx%d JPEGs, 79 slots, %d rounds\n", kCount,
              bench_photos::kWidth, bench_photos::kHeight, kRounds);
  std::printf("  load average: %s (%u cores)\n", loadAverage().c_str(), threads);
  std::printf("  cold, every thumbnail made:      first %7.0f ms  median %7.0f ms\n", cold[0],
              median(cold));
  std::printf("  vipsthumbnail --size 80x60, %u processes on shares: first %7.0f ms  median %7.0f "
              "ms\n",
              threads, reference[0], median(reference));
  std::printf("  vipsthumbnail --size 80x60, 1 process, %u threads:  first %7.0f ms  median %7.0f "
              "ms\n",
              threads, oneProcess[0], median(oneProcess));
  const double ratio = median(cold) / median(reference);
  std::printf("  ratio to the processes on shares (median): %.2f (goal <= 0.6) %s; first run %.2f; "
              "to one process %.2f\n",
              ratio, ratio <= 0.6 ? "met" : "MISSED", cold[0] / reference[0],
              median(cold) / median(oneProcess));
  std::printf("  warm, first grid drawn:          first %7.1f ms  median %7.1f ms (goal < 50) %s\n",
              warm[0], median(warm), median(warm) < 50 ? "met" : "MISSED");
  std::printf("  all %d thumbnail files written: %s; vipsthumbnail output complete: %s\n", kCount,
              allMade ? "yes" : "NO", vipsOk ? "yes" : "NO");
  windows.mainForm().close();
  return allMade && vipsOk ? 0 : 1;
}
