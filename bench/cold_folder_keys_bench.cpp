// The next-photo key while the thumbnails of a cold folder are being made, through the whole
// viewer (on the X server named by DISPLAY, so that painting counts; offscreen without one;
// run it under xvfb-run on a machine without a screen): a folder of 1000 photos of 1600 x 1200 as configured folder 1, an empty
// thumbnail cache, the wide thumbnail window shown (47 slots to fill). For each sample the
// strip is moved to a part of the folder whose thumbnails were never made and the view shows
// the photo at the selection; while the strip's workers are still making those thumbnails an
// X key press is posted to the window (it waits in the event queue like a real one), and the
// time runs from then to the end of the view's paint that shows the next photo. The same key
// is then pressed once more at the same place after every thumbnail has been made: the
// reference, beside which the first figure is set. Both are shown for their first press (the
// reference's first is the run's first press, at the folder's start once its thumbnails are
// there) and for the steady presses after it. Goal: while the thumbnails are being
// made, the median within one frame (16.7 ms) and the worst within 50 ms: a key is never
// behind thumbnail work.
//
// The photos are made once in /tmp/lumika-cold-keys-bench/photos and kept; the program's data
// folder (settings and thumbnail cache) is made fresh for each run and removed after it.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/session/main_session.h"
#include "core/settings/app_settings.h"
#include "platform/qt_platform.h"
#include "ui/app/viewer_windows.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/thumbs/thumb_strip.h"
#include "bench_settings.h"
#include "scene_photos.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPhotos = 1000;
constexpr int kWidth = 1600, kHeight = 1200;
// Photos between the places sampled: more than the 47 slots, so each place starts cold.
constexpr int kPlaceStride = 50;
constexpr double kFrameMs = 1000.0 / 60.0;
const fs::path kRoot = "/tmp/lumika-cold-keys-bench";

std::string photoName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
  return name;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

// A photo-like picture of its own for each number: a gradient, a few shapes and noise.
QImage makePhoto(int i) {
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* p = image.scanLine(y);
    uint32_t noise = static_cast<uint32_t>(i * 7919 + y) * 2654435761u;
    for (int x = 0; x < kWidth; ++x, p += 3) {
      noise = noise * 1664525u + 1013904223u;
      const int n = static_cast<int>(noise >> 28) - 8;
      p[0] = static_cast<uint8_t>(std::clamp((i * 37) % 160 + 80 * x / kWidth + n, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp((i * 91) % 160 + 80 * y / kHeight + n, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(200 - 100 * (x + y) / (kWidth + kHeight) + n, 0, 255));
    }
  }
  QPainter painter(&image);
  for (int k = 0; k < 6; ++k)
    painter.fillRect((i * 53 + k * 251) % (kWidth - 300), (i * 29 + k * 173) % (kHeight - 300),
                     120 + 30 * k, 90 + 20 * k, QColor((k * 71 + i) % 256, (k * 113) % 256, 60));
  return image;
}

void makePhotos(const fs::path& folder) {
  bench_photos::makeMissingPhotos(folder, 1, kPhotos, photoName, makePhoto, 90);
}

// Lets the event loop run for ms milliseconds (thumbnails are applied meanwhile).
void pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Notes when the view has painted a given photo: the paint is done first, then the time is
// taken, so that the figure includes the paint.
class ViewPaintWatch : public QObject {
 public:
  ViewPaintWatch(QWidget& view, lumika::MainSession& session) : view_(view), session_(session) {
    view_.installEventFilter(this);
  }
  void expect(const std::string& name) {
    expected_ = name;
    seen_ = false;
  }
  bool seen() const { return seen_; }
  Clock::time_point when() const { return when_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &view_ || event->type() != QEvent::Paint || seen_ || expected_.empty())
      return false;
    static_cast<QObject&>(view_).event(event);
    if (session_.displayed.fileName == expected_) {
      seen_ = true;
      when_ = Clock::now();
    }
    return true;
  }

 private:
  QWidget& view_;
  lumika::MainSession& session_;
  std::string expected_;
  bool seen_ = false;
  Clock::time_point when_;
};

struct Sample {
  double ms = -1;     // < 0: the view did not change
  int pendingAt = 0;  // thumbnails asked for and not applied when the key was pressed
};

// Posts an X key press and its release to the window and runs the event loop until the view
// has painted the photo after the selection.
Sample pressX(lumika::TMainForm& form, lumika::MainSession& session, lumika::ThumbnailCache& cache,
              ViewPaintWatch& watch) {
  Sample s;
  s.pendingAt = cache.pendingCount();
  const int next = session.list.position + 1;
  watch.expect(session.list.entry(next).name);
  // Waits for events without spinning, so that the workers keep both cores; the timer ends
  // the wait when the photo never comes.
  bool timedOut = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] { timedOut = true; });
  limit.start(5000);
  const auto t0 = Clock::now();
  QCoreApplication::postEvent(&form,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
  QCoreApplication::postEvent(&form,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
  while (!watch.seen() && !timedOut)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (watch.seen() && session.list.position == next)
    s.ms = std::chrono::duration<double, std::milli>(watch.when() - t0).count();
  return s;
}

void waitUntilAllApplied(lumika::ThumbnailCache& cache) {
  QElapsedTimer limit;
  limit.start();
  while (cache.pendingCount() > 0 && limit.elapsed() < 60000) pause(5);
}

struct Summary {
  double median = 0, best = 0, worst = 0;
};

Summary summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  // On an X server when there is one (so that painting counts), else offscreen.
  if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::printf("load average at the start: %s\n", loadAverage().c_str());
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
    lumika::TMainForm& form = windows.mainForm();
    prompter.setMainWindow(&form);
    platform.setParentWidget(&form);
    form.show();
    QElapsedTimer waited;
    waited.start();
    while ((!session.activatedOnce || session.list.count() < kPhotos) && waited.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (session.list.count() != kPhotos) {
      std::fprintf(stderr, "the folder was not listed: %d photos\n", session.list.count());
      return 1;
    }
    lumika::ThumbStrip& strip = windows.strip();
    lumika::ThumbnailCache& cache = windows.thumbnails();
    lumika::PhotoView& view = windows.photoView();
    strip.showWideWindow();
    ViewPaintWatch watch(form.viewImage(), session);

    // A moment after the photo at the selection is shown, as a user looks at it before the
    // next key: the photo after it is being decoded ahead meanwhile.
    constexpr int kLookMs = 60;
    std::vector<double> busy, idle;
    std::vector<int> pendingAt;
    int places = 0, notBusy = 0, failed = 0;
    // The first press of the run, at the start of the folder once its thumbnails are there:
    // the reference for the first press on a cold part of the folder.
    session.list.setPosition(1);
    strip.redrawStrips(1, false);
    view.ShowPhoto(1);
    waitUntilAllApplied(cache);
    pause(kLookMs);
    const Sample firstWarm = pressX(form, session, cache, watch);
    if (firstWarm.ms < 0 || firstWarm.pendingAt != 0) {
      std::fprintf(stderr, "the first press on the warm start of the folder failed\n");
      return 1;
    }
    for (int place = kPlaceStride; place + kPlaceStride <= kPhotos; place += kPlaceStride) {
      ++places;
      // A part of the folder never shown: every thumbnail of the strips is asked for anew.
      session.list.setPosition(place);
      strip.redrawStrips(1, false);
      view.ShowPhoto(place);
      pause(kLookMs);
      const Sample during = pressX(form, session, cache, watch);
      if (during.ms < 0) {
        ++failed;
        continue;
      }
      if (during.pendingAt == 0) {
        ++notBusy;  // the workers had already finished: not what is measured here
      } else {
        busy.push_back(during.ms);
        pendingAt.push_back(during.pendingAt);
      }
      // The reference: the same step, one photo back, once every thumbnail is there.
      waitUntilAllApplied(cache);
      session.list.setPosition(place);
      strip.redrawStrips(1, false);
      view.ShowPhoto(place);
      waitUntilAllApplied(cache);
      pause(kLookMs);
      const Sample after = pressX(form, session, cache, watch);
      if (after.ms < 0 || after.pendingAt != 0)
        ++failed;
      else
        idle.push_back(after.ms);
    }
    int cacheFiles = 0;
    for (const auto& e : fs::recursive_directory_iterator(data))
      if (e.is_regular_file() && e.path().extension() == ".bmp") ++cacheFiles;

    std::printf(
        "%d photos of %dx%d, cold thumbnail cache, wide window shown (47 slots), "
        "%d places sampled, %d ms after each show\n",
        kPhotos, kWidth, kHeight, places, kLookMs);
    if (failed > 0) {
      std::fprintf(stderr, "the view did not show the next photo %d times\n", failed);
      status = 1;
    }
    if (busy.size() < 2 || idle.size() < 2) {
      std::fprintf(stderr, "no sample was taken while the thumbnails were being made\n");
      return 1;
    }
    std::sort(pendingAt.begin(), pendingAt.end());
    std::printf(
        "X key to the next photo painted (%s), %d to %d thumbnails outstanding at the press "
        "(%d presses came after the workers were done and are left out):\n",
        getenv("DISPLAY") ? "X server" : "offscreen", pendingAt.front(), pendingAt.back(),
        notBusy);
    std::printf("  %-34s %9s %9s %9s %7s\n", "", "median", "worst", "best", "ratio");
    const auto row = [](const char* what, const std::vector<double>& ms, double reference) {
      const Summary s = summarise(ms);
      std::printf("  %-34s %6.2f ms %6.2f ms %6.2f ms", what, s.median, s.worst, s.best);
      if (reference > 0)
        std::printf(" %6.2fx\n", s.median / reference);
      else
        std::printf("\n");
      return s;
    };
    const std::vector<double> busySteady(busy.begin() + 1, busy.end());
    const std::vector<double>& idleSteady = idle;
    const double idleFirst = firstWarm.ms, idleMedian = summarise(idleSteady).median;
    row("every thumbnail made: first press", {idleFirst}, 0);
    row("  steady", idleSteady, 0);
    const Summary first = row("thumbnails being made: first", {busy.front()}, idleFirst);
    const Summary steady = row("  steady", busySteady, idleMedian);
    const double worst = std::max(first.worst, steady.worst);
    std::printf("  goal while thumbnails are made: median <= %.1f ms (one frame): %s; "
                "worst <= 50 ms: %s (%.1f ms)\n",
                kFrameMs, steady.median <= kFrameMs ? "met" : "MISSED",
                worst <= 50.0 ? "met" : "MISSED", worst);
    std::printf("  each while thumbnails are made, in the order taken:");
    for (double ms : busy) std::printf(" %.1f", ms);
    std::printf("\n");
    std::printf("thumbnail cache files written: %d\n", cacheFiles);
    form.close();
  }
  fs::remove_all(data);
  std::printf("load average at the end: %s\n", loadAverage().c_str());
  return status;
}
