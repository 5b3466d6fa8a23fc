// The thumbnail strip through the whole viewer, offscreen: a folder of 10000 small photos as
// configured folder 1, its thumbnail cache filled once, then
//  (a) one redraw of all 47 slots (wide window shown) with every thumbnail read from its cache
//      file again;
//  (b) scrolling by one photo (stepRight(1), the → key) from the first photo to the last, the
//      thumbnails read from the cache files as they come into view, on the main strip and with
//      the wide window shown; and once more on the main strip with all eight slots read from
//      their files at every step.
// The photos are made once in /tmp/lumika-strip-bench/photos and kept; the program's data
// folder (settings and the thumbnail cache) is made fresh for each run and removed after it.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/session/main_session.h"
#include "platform/qt_platform.h"
#include "ui/app/viewer_windows.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/thumbs/thumb_strip.h"
#include "bench_clock.h"
#include "bench_settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 10000;
constexpr double kFrameMs = 1000.0 / 60.0;
const fs::path kRoot = "/tmp/lumika-strip-bench";

std::string photoName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
  return name;
}

// 10000 real 4:3 photos of 320x240, each with its own colours, made once.
void makePhotos(const fs::path& folder) {
  fs::create_directories(folder);
  int present = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".JPG") ++present;
  if (present == kPhotos) return;
  std::printf("making %d photos in %s ...\n", kPhotos, folder.c_str());
  std::fflush(stdout);
  QImage image(320, 240, QImage::Format_RGB888);
  for (int i = 0; i < kPhotos; ++i) {
    image.fill(QColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256));
    {
      QPainter p(&image);
      p.fillRect(40 + i % 200, 30, 80, 120, QColor(255 - (i * 37) % 256, 200, 40));
      p.setPen(Qt::black);
      p.drawText(20, 220, QString::number(i));
    }
    image.save(QString::fromStdString((folder / photoName(i)).string()), "JPEG", 85);
  }
}

void clearThumbReady(lumika::MainSession& session) {
  for (int i = 1; i <= session.list.count(); ++i) session.list.entry(i).thumbReady = false;
}

struct Summary {
  double median = 0;
  double worst = 0;
  double total = 0;
};

Summary summarize(std::vector<double> times) {
  Summary s;
  if (times.empty()) return s;
  for (double t : times) s.total += t;
  std::sort(times.begin(), times.end());
  s.median = times[times.size() / 2];
  s.worst = times.back();
  return s;
}

// The slots 1..last that show a thumbnail (not the grey of an empty slot).
int paintedSlots(lumika::ThumbStrip& strip, int last) {
  int n = 0;
  for (int s = 1; s <= last; ++s)
    if (strip.slotImage(s)->picture().pixelColor(40, 30) != QColor(128, 128, 128)) ++n;
  return n;
}

// Steps right by one photo from the first to the last; clearEachStep makes every slot read its
// cache file at every step. Returns the time of each step.
std::vector<double> scrollThrough(lumika::MainSession& session, lumika::ThumbStrip& strip,
                                  bool clearEachStep) {
  session.scanCurrentFolder();  // every thumbnail is read from its cache file again
  session.list.setPosition(1);
  strip.redrawStrips(-1, false);
  std::vector<double> times;
  times.reserve(kPhotos);
  while (session.list.position < session.list.count()) {
    if (clearEachStep) clearThumbReady(session);
    const int before = session.list.position;
    const auto t0 = Clock::now();
    strip.stepRight(1);
    times.push_back(msSince(t0));
    if (session.list.position != before + 1) {
      std::fprintf(stderr, "the strip did not step at %d\n", before);
      break;
    }
  }
  return times;
}

void printScroll(const char* what, const std::vector<double>& times) {
  const Summary s = summarize(times);
  const auto over =
      std::count_if(times.begin(), times.end(), [](double t) { return t > kFrameMs; });
  std::printf(
      "(b) %s: %zu steps, median %.3f ms, worst %.2f ms, %ld over the %.1f ms frame, "
      "%.1f s in all\n",
      what, times.size(), s.median, s.worst, static_cast<long>(over), kFrameMs, s.total / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const fs::path photos = kRoot / "photos";
  makePhotos(photos);
  const fs::path data = kRoot / ("data-" + std::to_string(getpid()));
  writeFreshDataFolder(data, benchSettings(photos));

  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  int status = 0;
  {
    lumika::MainSession session(platform, prompter, data.string());
    lumika::ViewerWindows windows(session, {});
    prompter.setMainWindow(&windows.mainForm());
    platform.setParentWidget(&windows.mainForm());
    windows.mainForm().show();
    QElapsedTimer waited;
    waited.start();
    while ((!session.activatedOnce || session.list.count() < kPhotos) && waited.elapsed() < 300000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (session.list.count() != kPhotos) {
      std::fprintf(stderr, "the folder was not listed: %d photos\n", session.list.count());
      status = 1;
    } else {
      lumika::ThumbStrip& strip = windows.strip();
      lumika::ThumbnailSource& source = windows;

      // The cache: every thumbnail made and written once.
      auto t0 = Clock::now();
      for (int i = 1; i <= kPhotos; ++i) source.thumbnail(i);
      windows.thumbnails().waitUntilIdle();  // made on the workers
      const double fillMs = msSince(t0);
      int cacheFiles = 0;
      for (const auto& e : fs::recursive_directory_iterator(data / "Thumbnail"))
        if (e.is_regular_file() && e.path().extension() == ".bmp") ++cacheFiles;
      std::printf(
          "filling the thumbnail cache (%d photos of 320x240, not timed below): %.1f s, "
          "%d cache files\n",
          kPhotos, fillMs / 1000, cacheFiles);
      if (cacheFiles != kPhotos) status = 1;

      // (a) All 47 slots from their cache files.
      session.list.setPosition(kPhotos / 2);
      strip.showWideWindow();
      std::vector<double> redraws;
      for (int run = 0; run < 60; ++run) {
        clearThumbReady(session);
        t0 = Clock::now();
        strip.redrawStrips(1, false);
        if (run >= 5) redraws.push_back(msSince(t0));  // the first runs warm up
      }
      const int painted = paintedSlots(strip, 47);
      const Summary a = summarize(redraws);
      std::printf(
          "(a) redrawStrips(1, false) of all 47 slots, each read from its cache file: "
          "median %.2f ms, worst %.2f ms over %zu runs (goal < 10 ms); %d slots "
          "painted\n",
          a.median, a.worst, redraws.size(), painted);
      if (painted != 47) status = 1;

      // (b) Scrolling by one photo, as the → key does.
      strip.hideWideWindow();
      printScroll("main strip, each thumbnail read from its cache file as it comes into view",
                  scrollThrough(session, strip, false));
      printScroll("main strip, all 8 slots read from their cache files at every step",
                  scrollThrough(session, strip, true));
      strip.showWideWindow();
      printScroll("wide window shown (47 slots), each thumbnail read as it comes into view",
                  scrollThrough(session, strip, false));
      strip.hideWideWindow();
      std::printf("frame budget: %.1f ms per step\n", kFrameMs);
    }
    windows.mainForm().close();
  }
  fs::remove_all(data);
  return status;
}
