// Start-up to the first folder listed: the real main window with a 1000-photo folder as
// configured folder 1, warm (the folder was listed before). Each run is a fresh process;
// the figure is from the entry of main() to the list being filled.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/session/main_session.h"
#include "platform/qt_platform.h"
#include "ui/app/viewer_windows.h"
#include "ui/shell/main_form.h"
#include "ui/shell/qt_prompter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static int child(int argc, char** argv, const std::string& dataDir) {
  const auto t0 = Clock::now();
  QApplication app(argc, argv);
  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  lumika::MainSession session(platform, prompter, dataDir);
  lumika::ViewerWindows windows(session, {});
  prompter.setMainWindow(&windows.mainForm());
  platform.setParentWidget(&windows.mainForm());
  // The strip draws the listed folder first; the figure is taken after it.
  auto drawStrip = session.onListChanged;
  session.onListChanged = [&] {
    if (drawStrip) drawStrip();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("%.1f %d\n", ms, session.list.count());
    std::fflush(stdout);
    QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
  };
  windows.mainForm().show();
  return app.exec();
}

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 2 && std::string(argv[1]) == "--child") return child(argc, argv, argv[2]);

  const fs::path root = fs::temp_directory_path() / ("lumika-startup-" + std::to_string(getpid()));
  const fs::path photos = root / "photos";
  const fs::path data = root / "data";
  fs::create_directories(photos);
  fs::create_directories(data);
  // Small real photos: their thumbnails are made on the first run and read from the cache
  // on the measured ones.
  std::string tinyJpeg;
  {
    QImage image(160, 120, QImage::Format_RGB888);
    image.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    tinyJpeg = bytes.toStdString();
  }
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
    std::ofstream(photos / name, std::ios::binary) << tinyJpeg;
  }
  lumika::AppSettings settings;
  settings.folder[0] = photos.string();
  settings.windowLeft = 0;
  settings.windowTop = 0;
  lumika::SaveSettingsInitial((data / "Lumika2-ini.dat").string(), settings, nullptr);

  std::vector<double> times;
  for (int run = 0; run < 6; ++run) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      execl("/proc/self/exe", argv[0], "--child", data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[128] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = 0;
    int count = 0;
    if (n <= 0 || std::sscanf(buf, "%lf %d", &ms, &count) != 2 || count != 1000) {
      std::fprintf(stderr, "run %d failed: %s\n", run, buf);
      continue;
    }
    if (run > 0) times.push_back(ms);  // the first run warms the caches
  }
  fs::remove_all(root);
  if (times.empty()) return 1;
  std::sort(times.begin(), times.end());
  std::printf("start-up to the first folder listed and its strip drawn (1000 photos, warm cache): median %.1f ms, best %.1f ms\n",
              times[times.size() / 2], times.front());
  return 0;
}
