// The slideshow between two photos, in the real main window (1024 x 768 view) with the real
// event-loop waits. Three figures:
//  (1) processor time while a photo is on screen: the show runs with a 30-second interval and
//      the bench reads the process's user and system time from /proc/self/stat at the start
//      and the end of 10 seconds of one wait; the reference is the same 10 seconds with the
//      window idle and no show;
//  (2) whether the next photo is already rendered into the slideshow frame at the start of
//      that wait (it must be, long before the wait ends);
//  (3) the reaction to a stop key during a transition (fade, 128 steps): the key is posted
//      while the transition runs, and the bench counts the view's repaints between the key and
//      the end of the transition (at most one) and the time they took.
// Runs offscreen unless DISPLAY is set.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/session/main_session.h"
#include "platform/qt_platform.h"
#include "ui/app/viewer_windows.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/slideshow/slideshow_runner.h"
#include "bench_clock.h"
#include "bench_settings.h"
#include "bench_stats.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 4;
const QColor kColours[kPhotos] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                                  QColor(200, 200, 40)};

// Process time (user + system) in seconds.
double processSeconds() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  std::getline(in, line);
  // The fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool writePhotos(const fs::path& folder) {
  for (int i = 0; i < kPhotos; ++i) {
    QImage image(3000, 2000, QImage::Format_RGB888);
    image.fill(kColours[i]);
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
    if (!image.save(QString::fromStdString((folder / name).string()), "JPEG", 90)) return false;
  }
  return true;
}

bool frameShows(const lumika::Bitmap& frame, int photo) {
  if (frame.empty()) return false;
  const lumika::Rgb c = frame.pixel(frame.width() / 2, frame.height() / 2);
  const QColor want = kColours[photo];
  return std::abs(c.r - want.red()) < 30 && std::abs(c.g - want.green()) < 30 &&
         std::abs(c.b - want.blue()) < 30;
}

// Counts the repaints of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const double loadAtStart = loadAverage();
  const ScratchFolder scratch("lumika-slideshow-idle");
  const fs::path photos = scratch.root / "photos";
  const fs::path data = scratch.root / "data";
  fs::create_directories(photos);
  if (!writePhotos(photos)) {
    std::fprintf(stderr, "cannot write the photos\n");
    return 1;
  }
  lumika::AppSettings settings = benchSettings(photos);
  settings.displaySize = 3;  // 800 x 600 (the 1024 layout needs a larger screen than the offscreen one)
  settings.colourEffect = 0;  // normal: the frame keeps the photos' colours
  settings.slideInterval = 30;
  settings.slideRepeat = 0;
  settings.slideNextFolder = 0;
  settings.slideTransition = 3;  // fade
  settings.fadeMode = 0;
  settings.fadeSpeed = 4;  // 128 steps
  if (!writeFreshDataFolder(data, settings)) {
    std::fprintf(stderr, "cannot write the settings\n");
    return 1;
  }

  QApplication app(argc, argv);
  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  lumika::MainSession session(platform, prompter, data.string());
  lumika::ViewerWindows windows(session, {});
  lumika::TMainForm& form = windows.mainForm();
  lumika::SlideshowRunner& runner = windows.slideshow();
  QObject::connect(&form, &lumika::MainFrame::firstFolderOpened, &app,
                   [&] { QTimer::singleShot(0, &app, [] { QApplication::exit(0); }); });
  form.show();
  app.exec();
  if (session.list.count() != kPhotos) {
    std::fprintf(stderr, "the window did not open the photo folder\n");
    return 1;
  }
  windows.photoView().ShowPhoto(1);
  QApplication::processEvents();

  // The reference: the idle window for 10 seconds.
  double idleCpu = 0;
  {
    const double cpu0 = processSeconds();
    const auto t0 = Clock::now();
    QTimer::singleShot(10000, &app, [] { QApplication::exit(0); });
    app.exec();
    idleCpu = (processSeconds() - cpu0) / (msSince(t0) / 1000.0) * 100.0;
  }

  // (1) and (2): the show waits 30 s after revealing photo 2; 10 s of that wait are measured
  // from 1.5 s after the reveal on, then the show is stopped.
  double waitCpu = -1, measuredSeconds = 0;
  bool aheadAtStart = false, aheadAtEnd = false;
  double cpu0 = 0;
  Clock::time_point t0;
  lumika::Slideshow& show = runner.engine();
  QTimer watch;
  int stage = 0;
  Clock::time_point revealedAt;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (getenv("SLIDESHOW_BENCH_TRACE") && stage == 0) {
      const lumika::Rgb c = show.SlideFrame.empty() ? lumika::Rgb{}
                                                     : show.SlideFrame.pixel(show.SlideFrame.width() / 2,
                                                                             show.SlideFrame.height() / 2);
      std::fprintf(stderr, "view %d waiting %d position %d frame %dx%d centre %d,%d,%d\n", form.DisplayWidth(),
                   show.SlideWaiting, session.list.position, show.SlideFrame.width(),
                   show.SlideFrame.height(), c.r, c.g, c.b);
    }
    if (stage == 0 && show.SlideWaiting && session.list.position == 3 && frameShows(show.SlideFrame, 2)) {
      stage = 1;
      revealedAt = Clock::now();
    } else if (stage == 1 && msSince(revealedAt) >= 1500) {
      stage = 2;
      aheadAtStart = frameShows(show.SlideFrame, 2);
      watch.setInterval(10000);  // the watch itself wakes the program only once meanwhile
      cpu0 = processSeconds();
      t0 = Clock::now();
    } else if (stage == 2) {
      measuredSeconds = msSince(t0) / 1000.0;
      waitCpu = (processSeconds() - cpu0) / measuredSeconds * 100.0;
      aheadAtEnd = frameShows(show.SlideFrame, 2) && show.SlideWaiting;
      stage = 3;
      watch.stop();
      runner.stopSlideshow();
    }
  });
  watch.start();
  // The first wait is 1 s, then photo 2 is revealed and photo 3 made ahead.
  runner.RunSlideshow();
  watch.stop();

  // (3) a stop key while the next transition runs.
  PaintCounter counter;
  form.viewImage().installEventFilter(&counter);
  int paintsBefore = 0, paintsAfterKey = -1;
  double keyToEndMs = -1;
  Clock::time_point keyAt;
  bool keySent = false;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!keySent && show.SlideInTransition && counter.paints > paintsBefore + 8) {
      keySent = true;
      keyAt = Clock::now();
      paintsBefore = counter.paints;
      QApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    }
  });
  session.settings.slideInterval = 1;
  windows.photoView().ShowPhoto(session.list.position);
  QApplication::processEvents();
  poll.start();
  // The end of the transition is the end of the run here: the key stops the show.
  runner.RunSlideshow();
  if (keySent) {
    keyToEndMs = msSince(keyAt);
    paintsAfterKey = counter.paints - paintsBefore;
  }
  poll.stop();

  std::printf("slideshow wait, %dx%d view (%s), 30 s interval, %.1f s measured; load average "
              "%.2f at the start, %.2f at the end:\n",
              form.DisplayWidth(), form.DisplayHeight(),
              getenv("DISPLAY") ? "X server" : "offscreen", measuredSeconds, loadAtStart,
              loadAverage());
  std::printf("  processor time while waiting:   %5.2f %%   (idle window, no show: %5.2f %%)\n",
              waitCpu, idleCpu);
  std::printf("  next photo in SlideFrame at the start of the measure: %s, at its end: %s\n",
              aheadAtStart ? "yes" : "NO", aheadAtEnd ? "yes" : "NO");
  if (keySent)
    std::printf("stop key during a fade (128 steps): ended %.1f ms after the key, %d repaint%s "
                "of the view in between\n",
                keyToEndMs, paintsAfterKey, paintsAfterKey == 1 ? "" : "s");
  else
    std::printf("stop key during a transition: the transition ended before a key could be sent "
                "(a cut, or too few steps)\n");
  return waitCpu >= 0 ? 0 : 1;
}
