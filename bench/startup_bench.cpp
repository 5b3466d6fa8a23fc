// Start-up, two figures.
//  (1) To the photo on screen, beside other viewers: the program, feh and qimgv (each when
//      installed) are started by turns as fresh processes with the same 24-megapixel JPEG as
//      their argument, and the time runs from the fork to the first look at the screen that
//      shows the whole photo: the bench reads a few lines of the X screen over and over (every
//      2 ms) until one of them crosses the photo's colours for more than a thumbnail's width
//      and its bottom band (the last rows of the file, so the whole picture is decoded) for
//      more than a thumbnail's band. Every viewer scales the photo to its window: feh is
//      started with --geometry 800x600 --scale-down (by itself it shows a corner of the photo
//      at full size, which needs only the first rows). Needs an X server: run it under
//      xvfb-run -s '-screen 0 1280x1024x24'.
//  (2) To the first folder listed: the real main window with a 1000-photo folder as
//      configured folder 1, warm (the folder was listed before). Each run is a fresh process;
//      the figure is from the entry of main() to the list being filled.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/session/main_session.h"
#include "core/settings/app_settings.h"
#include "platform/qt_platform.h"
#include "ui/app/viewer_windows.h"
#include "ui/shell/main_form.h"
#include "ui/widgets/qt_prompter.h"
#include "bench_clock.h"
#include "bench_settings.h"

namespace fs = std::filesystem;

namespace {

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

// The photo's colours: reds and blues high, green low. Window frames, the viewers' backgrounds
// and the X root are greys or black, so a pixel of these colours belongs to the photo.
bool photoColour(int r, int g, int b) { return r >= 150 && g <= 100 && b >= 130; }
// The photo's bottom band, its last eighth: green high, red and blue low.
bool bandColour(int r, int g, int b) { return g >= 150 && r <= 100 && b <= 100; }

constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;
constexpr int kBandRows = kPhotoHeight / 8;

// A 6000 x 4000 photo in those colours: gradients, soft shapes and noise, quality 90, with the
// band at its bottom; made once.
bool makeScreenPhoto(const fs::path& file) {
  if (fs::exists(file)) return true;
  constexpr int kWidth = kPhotoWidth, kHeight = kPhotoHeight;
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  uint32_t noise = 99;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* p = image.scanLine(y);
    const bool band = y >= kHeight - kBandRows;
    for (int x = 0; x < kWidth; ++x, p += 3) {
      noise = noise * 1664525u + 1013904223u;
      const int n = static_cast<int>(noise >> 28) - 8;
      const int dx = x - kWidth / 2, dy = y - kHeight / 3;
      const int ring = ((dx * dx + dy * dy) >> 15) % 24;
      const int r = 190 + 40 * x / kWidth + ring / 2 + n;
      const int g = 20 + 40 * y / kHeight + ring / 3 + n / 2 + 8;
      const int b = 170 + 50 * (x + y) / (kWidth + kHeight) + n;
      // The band keeps the texture, with green and red swapped and blue low.
      p[0] = static_cast<uint8_t>(band ? g : r);
      p[1] = static_cast<uint8_t>(band ? r : g);
      p[2] = static_cast<uint8_t>(band ? b - 120 : b);
    }
  }
  fs::create_directories(file.parent_path());
  const fs::path part = file.string() + ".part";
  if (!image.save(QString::fromStdString(part.string()), "JPEG", 90)) return false;
  fs::rename(part, file);
  return true;
}

// Reads lines of the X screen: five rows and five columns spread over it.
class ScreenProbe {
 public:
  ~ScreenProbe() {
    if (conn_) xcb_disconnect(conn_);
  }
  bool open() {
    conn_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn_)) return false;
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    screen_ = xcb_setup_roots_iterator(setup).data;
    lsbFirst_ = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    return screen_ && screen_->root_depth >= 24;
  }
  int width() const { return screen_->width_in_pixels; }
  int height() const { return screen_->height_in_pixels; }

  // Whether the lines cross the whole photo scaled to a window: one of them more than a
  // thumbnail's width of its colours, and a column more than a thumbnail's height of its
  // bottom band below its colours.
  bool wholePhotoShown() {
    const Count c = count();
    return c.photo >= kPhotoShownPixels && c.band >= kBandShownPixels;
  }
  // Whether any of the photo's colours are on screen (the last viewer's photo still is).
  bool anyPhotoShown() {
    const Count c = count();
    return c.photo >= kPhotoShownPixels || c.band >= kBandShownPixels;
  }

 private:
  // More than a thumbnail (80 pixels) and less than any view of the whole photo.
  static constexpr int kPhotoShownPixels = 120;
  // An eighth of the photo's height: more than a thumbnail's band (80 x 53 pixels: 7 rows),
  // less than a view of the whole photo in 400 or more rows.
  static constexpr int kBandShownPixels = 40;
  struct Count {
    int photo = 0;  // the most on one line
    int band = 0;   // the most on one column that crosses the photo's colours too
  };
  Count count() {
    const int w = width(), h = height();
    struct Line {
      int x, y, w, h;
    };
    std::vector<Line> lines;
    for (int k = 1; k <= 5; ++k) {
      lines.push_back({0, h * k / 6, w, 1});
      lines.push_back({w * k / 6, 0, 1, h});
    }
    // All requests first, then the replies: one round trip.
    std::vector<xcb_get_image_cookie_t> cookies;
    for (const Line& l : lines)
      cookies.push_back(xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                                      static_cast<int16_t>(l.x), static_cast<int16_t>(l.y),
                                      static_cast<uint16_t>(l.w), static_cast<uint16_t>(l.h), ~0u));
    Count best;
    for (size_t k = 0; k < cookies.size(); ++k) {
      xcb_get_image_reply_t* reply = xcb_get_image_reply(conn_, cookies[k], nullptr);
      if (!reply) continue;
      const uint8_t* d = xcb_get_image_data(reply);
      const int bytes = xcb_get_image_data_length(reply);
      int photo = 0, band = 0;
      for (int i = 0; i + 3 < bytes; i += 4) {
        const int r = lsbFirst_ ? d[i + 2] : d[i + 1], g = lsbFirst_ ? d[i + 1] : d[i + 2],
                  b = lsbFirst_ ? d[i] : d[i + 3];
        if (photoColour(r, g, b)) ++photo;
        if (bandColour(r, g, b)) ++band;
      }
      best.photo = std::max(best.photo, photo);
      if (lines[k].h > 1 && photo >= kBandShownPixels) best.band = std::max(best.band, band);
      free(reply);
    }
    return best;
  }

  xcb_connection_t* conn_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  bool lsbFirst_ = true;
};

struct Viewer {
  std::string name;
  std::vector<std::string> argv;  // the file is appended
  std::map<std::string, std::string> env;
};

bool onPath(const std::string& program) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// From the fork to the photo on screen, in ms; < 0 when it did not show within 20 s or the
// viewer ended first.
double timeToPhoto(ScreenProbe& screen, const Viewer& viewer, const fs::path& photo) {
  // The screen must be clear of the last viewer's photo first.
  for (int i = 0; i < 400 && screen.anyPhotoShown(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<std::string> args = viewer.argv;
  args.push_back(photo.string());
  std::vector<char*> cargs;
  for (std::string& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::fflush(stdout);  // or the child's freopen would print it again
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("QT_QPA_PLATFORM");
    for (const auto& [k, v] : viewer.env) setenv(k.c_str(), v.c_str(), 1);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execvp(cargs[0], cargs.data());
    _exit(127);
  }
  double ms = -1;
  while (msSince(t0) < 20000) {
    if (screen.wholePhotoShown()) {
      ms = msSince(t0);
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop(pid);
  return ms;
}

struct Figure {
  double median = 0, best = 0;
  int failed = 0;
};

Figure summarise(std::vector<double> ms, int failed) {
  Figure f;
  f.failed = failed;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.best = ms.front();
  return f;
}

// (1): returns false when a figure could not be taken.
bool photoOnScreen(const fs::path& root) {
  ScreenProbe screen;
  if (!screen.open()) {
    std::printf("(1) cannot read the X screen of DISPLAY=%s (24-bit colour needed)\n",
                getenv("DISPLAY"));
    return false;
  }
  const fs::path photo = "/tmp/lumika-startup-bench/IMG_0002.JPG";
  if (!makeScreenPhoto(photo)) {
    std::printf("(1) cannot write %s\n", photo.c_str());
    return false;
  }
  // A fresh home for every viewer (their settings and caches), and the program's data folder
  // with settings that place its window at the screen's corner.
  const fs::path home = root / "home", data = root / "screen-data", runtime = root / "run";
  fs::create_directories(home);
  fs::create_directories(data);
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  lumika::SaveSettingsInitial(data / lumika::kSettingsFileName, benchSettings(), nullptr);
  const std::map<std::string, std::string> env = {{"HOME", home.string()},
                                                  {"XDG_CONFIG_HOME", (home / ".config").string()},
                                                  {"XDG_CACHE_HOME", (home / ".cache").string()},
                                                  {"XDG_RUNTIME_DIR", runtime.string()}};
  std::vector<Viewer> viewers;
  Viewer ours{"Lumika2", {LUMIKA_APP_PATH}, env};
  ours.env["LUMIKA2_DATA_DIR"] = data.string();
  viewers.push_back(ours);
  // Each shows the photo scaled to its window.
  const std::vector<std::pair<std::string, std::vector<std::string>>> others = {
      {"feh", {"feh", "--geometry", "800x600", "--scale-down"}}, {"qimgv", {"qimgv"}}};
  for (const auto& [other, argv] : others) {
    if (onPath(other))
      viewers.push_back({other, argv, env});
    else
      std::printf("(1) %s is not installed (scripts/install-bench-deps.sh): left out\n",
                  other.c_str());
  }

  // By turns, so that every viewer sees the same load; the first round warms the caches.
  constexpr int kRounds = 7;
  std::vector<std::vector<double>> times(viewers.size());
  std::vector<int> failed(viewers.size(), 0);
  for (int round = 0; round <= kRounds; ++round)
    for (size_t v = 0; v < viewers.size(); ++v) {
      const double ms = timeToPhoto(screen, viewers[v], photo);
      if (round == 0) continue;
      if (ms < 0)
        ++failed[v];
      else
        times[v].push_back(ms);
    }

  std::printf(
      "(1) exec to the whole 24-megapixel photo on screen, scaled to the window (%dx%d X "
      "screen), median of %d runs by turns:\n",
      screen.width(), screen.height(), kRounds);
  bool ok = true;
  double fastest = 0;
  std::vector<Figure> figures;
  for (size_t v = 0; v < viewers.size(); ++v) {
    figures.push_back(summarise(times[v], failed[v]));
    const Figure& f = figures.back();
    if (times[v].empty()) {
      std::printf("  %-8s never showed the photo\n", viewers[v].name.c_str());
      ok = false;
      continue;
    }
    std::printf("  %-8s median %7.1f ms, best %7.1f ms%s\n", viewers[v].name.c_str(), f.median,
                f.best, f.failed ? " (some runs never showed it)" : "");
    if (f.failed) ok = false;
    if (v > 0 && (fastest == 0 || f.median < fastest)) fastest = f.median;
  }
  if (!figures.empty() && figures[0].median > 0 && fastest > 0) {
    const double ratio = figures[0].median / fastest;
    std::printf("  ratio to the fastest other viewer: %.2fx (goal <= 0.75x) %s\n", ratio,
                ratio <= 0.75 ? "met" : "MISSED");
  } else if (fastest == 0) {
    std::printf("  no other viewer to compare with\n");
    ok = false;
  }
  return ok;
}

}  // namespace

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
  const lumika::HookSubscription drawn = session.listChanged.subscribe([&] {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("%.1f %d\n", ms, session.list.count());
    std::fflush(stdout);
    QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
  });
  windows.mainForm().show();
  return app.exec();
}

int main(int argc, char** argv) {
  const bool display = getenv("DISPLAY") && *getenv("DISPLAY");
  if (!display) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 2 && std::string(argv[1]) == "--child") return child(argc, argv, argv[2]);

  std::printf("load average at the start: %s\n", loadAverage().c_str());
  const fs::path root = fs::temp_directory_path() / ("lumika-startup-" + std::to_string(getpid()));
  bool screenOk = false;
  if (display) {
    screenOk = photoOnScreen(root);
  } else {
    std::printf(
        "(1) exec to the photo on screen: NOT MEASURED, DISPLAY is not set. It needs an X "
        "server; run\n    xvfb-run -s '-screen 0 1280x1024x24' %s\n",
        argv[0]);
  }
  std::fflush(stdout);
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
  lumika::SaveSettingsInitial((data / lumika::kSettingsFileName).string(),
                              benchSettings(photos), nullptr);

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
  std::printf(
      "(2) start-up to the first folder listed and its strip drawn (1000 photos, warm cache): "
      "median %.1f ms, best %.1f ms\n",
      times[times.size() / 2], times.front());
  std::printf("load average at the end: %s\n", loadAverage().c_str());
  return screenOk ? 0 : 1;
}
