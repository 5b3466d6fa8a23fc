// Showing a 24-megapixel photo in the real main window: PhotoView::ShowPhoto of a 6000 x 4000
// JPEG (smooth gradients with noise, 4:2:0, quality 90) into an 800 x 600 view, high quality
// with the chrome effect and sharpness 12 (histogram automatic), then in fast mode. The
// reference is libjpeg-turbo's own full-size decode of the same file into a reused buffer, in
// this process, timed in turn with the shows (decode, show, decode, show ...); djpeg as a whole
// process is printed beside it. The first show after the start (300 ms after the folder
// opened, as a click comes) is set against the same steady decode. The shows are timed again with
// the second core kept busy by a spinning process pinned to it. Then stepping: ShowPhoto of
// the next of twenty copies of the photo and the paint that follows, with a 300 ms pause after
// each, with the next photo decoded ahead and without. A four-photo panorama of four copies is
// set against four djpeg runs one after another. Peak memory (VmHWM) is checked against the
// decoded photo's size. The steady shows are timed again with the photo written with a restart
// marker after every row of MCUs, as many cameras write. Beside every wall figure the CPU time of the show is printed and judged:
// the CPU of every thread the show runs on (the window's thread and the threads it starts),
// and of the whole process, over ShowPhoto and the paint that follows, set against the CPU of
// the reference decode beside it.
#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "core/settings/app_settings.h"
#include "core/session/main_session.h"
#include "platform/qt_platform.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/qt_prompter.h"
#include "scratch_folder.h"
#include "bench_clock.h"
#include "bench_settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRounds = 11;
constexpr int kSteps = 20;

struct Figure {
  double median = 0, best = 0;
  double first = 0;  // the warm-up run before the steady ones (timeSteady only)
};

Figure summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front()};
}

// Steady state: one warm-up (kept as the first figure), then the median of kRounds.
Figure timeSteady(const std::function<void()>& job) {
  const auto t0 = Clock::now();
  job();
  const double first = msSince(t0);
  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) {
    const auto t = Clock::now();
    job();
    ms.push_back(msSince(t));
  }
  Figure f = summarise(ms);
  f.first = first;
  return f;
}

// The machine's load (the first line of /proc/loadavg), printed beside the figures.
std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

// The peak resident memory of this process so far, in MB (10^6 bytes, as every figure here).
double peakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024 / 1e6;
  return 0;
}

// Writes the photo row by row (no whole picture in memory, so that the peak memory stays the
// viewer's): two crossed colour gradients, a soft ring pattern and a few levels of noise, the
// kind of content a camera photo compresses like.
bool writePhoto(const fs::path& file, int restartRows = 0) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  cinfo.restart_in_rows = restartRows;
  // 4:2:0, as cameras write.
  cinfo.comp_info[0].h_samp_factor = 2;
  cinfo.comp_info[0].v_samp_factor = 2;
  cinfo.comp_info[1].h_samp_factor = cinfo.comp_info[1].v_samp_factor = 1;
  cinfo.comp_info[2].h_samp_factor = cinfo.comp_info[2].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(3 * kWidth);
  uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // Luminance noise of +-12 and a little colour noise.
      const int noise = static_cast<int>((seed >> 24) % 25) - 12;
      const int tint = static_cast<int>((seed >> 8) & 7) - 3;
      const int dx = x - kWidth / 3, dy = y - kHeight / 2;
      const int ring = ((dx * dx + dy * dy) >> 14) % 64;
      const int r = 40 + 180 * x / kWidth + ring / 2 + noise + tint;
      const int g = 30 + 160 * y / kHeight + ring / 3 + noise;
      const int b = 200 - 150 * (x + y) / (kWidth + kHeight) + noise - tint;
      row[3 * x] = static_cast<uint8_t>(std::clamp(r, 0, 255));
      row[3 * x + 1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
      row[3 * x + 2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(out) == 0;
}

// One run of `djpeg -outfile /dev/null file` as a whole process, in ms; < 0 on failure.
double runDjpeg(const fs::path& file) {
  const char* argv[] = {"djpeg", "-outfile", "/dev/null", file.c_str(), nullptr};
  const auto t0 = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = msSince(t0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// libjpeg-turbo alone: the full-size, exact decode (islow DCT, fancy upsampling) into a buffer
// that is kept between runs.
struct ReferenceDecoder {
  std::vector<uint8_t> file;
  std::vector<uint8_t> pixels;
  bool decode() {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const size_t stride = (cinfo.output_width * 3 + 3) & ~3u;
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rows[16];
      const JDIMENSION n = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
      for (JDIMENSION i = 0; i < n; ++i)
        rows[i] = pixels.data() + (cinfo.output_scanline + i) * stride;
      jpeg_read_scanlines(&cinfo, rows, n);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
};

// CPU time in ms: of the calling thread, or of the whole process.
double cpuMs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The CPU clock of another thread of this process (the kernel's encoding of a thread's
// scheduler clock).
clockid_t threadClock(pid_t tid) {
  return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
}

// The threads of this process but the calling one, with their CPU time so far in ms.
std::vector<std::pair<pid_t, double>> otherThreads() {
  std::vector<std::pair<pid_t, double>> threads;
  const pid_t self = gettid();
  if (DIR* dir = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(dir)) {
      const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
      timespec ts;
      if (tid > 0 && tid != self && clock_gettime(threadClock(tid), &ts) == 0)
        threads.emplace_back(tid, ts.tv_sec * 1e3 + ts.tv_nsec / 1e6);
    }
    closedir(dir);
  }
  return threads;
}

// The CPU time of a stretch of work: of the whole process, and of the work's own threads
// (the calling thread and the threads started meanwhile; threads that were running before,
// such as the thumbnail workers, are left out).
struct CpuMeter {
  std::vector<std::pair<pid_t, double>> before;
  double process0 = 0;
  CpuMeter() : before(otherThreads()), process0(cpuMs(CLOCK_PROCESS_CPUTIME_ID)) {}
  // {the work's threads, the whole process}
  std::pair<double, double> stop() const {
    const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0;
    double others = 0;
    for (const auto& [tid, ms] : otherThreads())
      for (const auto& [tid0, ms0] : before)
        if (tid == tid0) others += ms - ms0;
    return {process - others, process};
  }
};

struct ShowFigures {
  Figure steady;
  Figure reference;  // the decode alone, timed in turn with the shows
  Figure withPaint;  // ShowPhoto and the paint of the view that follows it
  // The CPU time of the steady shows: the window's thread during ShowPhoto, and all the
  // show's threads over ShowPhoto and the paint that follows; the reference decode's CPU.
  Figure guiCpu, allCpu, referenceCpu;
  double ratio() const { return steady.median / reference.median; }
  double cpuRatio() const { return allCpu.median / referenceCpu.median; }
};

// The steady shows of photo 1, each right after a decode alone of the same file, so that both
// figures see the machine in the same state (a load that comes and goes is shared between
// them).
ShowFigures measureShows(lumika::PhotoView& view, ReferenceDecoder& ref, bool& allShown) {
  ShowFigures f;
  auto show = [&] {
    if (!view.ShowPhoto(1)) allShown = false;
  };
  // A warm-up of each, untimed.
  ref.decode();
  show();
  QApplication::processEvents();
  // ShowPhoto alone; the paint of the new picture that the event loop does next is outside.
  std::vector<double> ms, refMs, refCpu, gui, all;
  for (int i = 0; i < kRounds; ++i) {
    const double ref0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    auto t = Clock::now();
    ref.decode();
    refMs.push_back(msSince(t));
    refCpu.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - ref0);
    const CpuMeter meter;
    const double gui0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    t = Clock::now();
    show();
    ms.push_back(msSince(t));
    gui.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - gui0);
    QApplication::processEvents();
    all.push_back(meter.stop().first);
  }
  f.steady = summarise(ms);
  f.reference = summarise(refMs);
  f.referenceCpu = summarise(refCpu);
  f.guiCpu = summarise(gui);
  f.allCpu = summarise(all);
  ms.clear();
  for (int i = 0; i < kRounds; ++i) {
    const auto t = Clock::now();
    show();
    QApplication::processEvents();
    ms.push_back(msSince(t));
  }
  f.withPaint = summarise(ms);
  return f;
}

// A process that spins on the last core until it is killed.
struct BusyCore {
  pid_t pid = -1;
  BusyCore() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    if (cores < 2) return;
    pid = fork();
    if (pid != 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<int>(cores - 1), &set);
    sched_setaffinity(0, sizeof set, &set);
    volatile unsigned long n = 0;
    for (;;) n = n + 1;
  }
  ~BusyCore() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

void pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Steps from photo 1 through the folder: the time from ShowPhoto of the next photo to the end
// of the paint that follows it, with a pause after each in which the window is idle.
Figure measureStepping(lumika::MainSession& session, lumika::PhotoView& view, bool& allShown) {
  session.list.setPosition(1);
  if (!view.ShowPhoto(1)) allShown = false;
  QApplication::processEvents();
  pause(300);
  std::vector<double> ms;
  for (int i = 2; i <= session.list.count(); ++i) {
    const auto t = Clock::now();
    session.list.setPosition(i);
    if (!view.ShowPhoto(i)) allShown = false;
    QApplication::processEvents();
    ms.push_back(msSince(t));
    pause(300);
  }
  return summarise(ms);
}
}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const ScratchFolder scratch("lumika-show");
  const fs::path& root = scratch.root;
  const fs::path photos = root / "photos";
  const fs::path data = root / "data";
  const fs::path photo = photos / "IMG_0001.JPG";
  fs::create_directories(photos);
  fs::create_directories(data);

  if (!writePhoto(photo)) {
    std::fprintf(stderr, "cannot write %s\n", photo.c_str());
    return 1;
  }
  const double fileMb = static_cast<double>(fs::file_size(photo)) / 1e6;
  const double decodedMb = 3.0 * kWidth * kHeight / 1e6;
  std::printf("photo: %dx%d JPEG, 4:2:0, quality 90, %.1f MB; decoded %.1f MB\n", kWidth, kHeight,
              fileMb, decodedMb);
  std::printf("load average at the start: %s\n", loadAverage().c_str());
  for (int i = 2; i <= kSteps; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
    fs::copy_file(photo, photos / name);
  }

  // (a) the reference: djpeg as a whole process.
  std::vector<double> djpegMs;
  runDjpeg(photo);  // warm-up
  for (int i = 0; i < kRounds; ++i) {
    const double ms = runDjpeg(photo);
    if (ms < 0) {
      std::fprintf(stderr, "djpeg failed (is libjpeg-turbo-progs installed?)\n");
      return 1;
    }
    djpegMs.push_back(ms);
  }
  const Figure djpeg = summarise(djpegMs);
  std::printf("djpeg -outfile /dev/null (whole process):  median %6.1f ms, best %6.1f ms\n",
              djpeg.median, djpeg.best);

  // (b), (c): the real window.
  lumika::AppSettings settings = benchSettings(photos);
  settings.displaySize = 3;  // 800 x 600
  settings.qualityMode = 0;
  settings.colourEffect = 1;  // chrome
  settings.sharpness = 12;
  settings.histogramMode = 1;  // automatic: the histogram is drawn with every show
  if (!lumika::SaveSettingsInitial((data / lumika::kSettingsFileName).string(), settings,
                                   nullptr)) {
    std::fprintf(stderr, "cannot write the settings\n");
    return 1;
  }
  const double peakBefore = peakMemoryMb();

  QApplication app(argc, argv);
  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  lumika::MainSession session(platform, prompter, data.string());
  lumika::TMainForm form(session, {});
  prompter.setMainWindow(&form);
  lumika::PhotoView view(form, session);
  platform.setParentWidget(&form);
  // The folder is opened by the first activation; the shows are timed from here on.
  QObject::connect(&form, &lumika::MainFrame::firstFolderOpened, &app,
                   [&] { QTimer::singleShot(0, &app, [] { QApplication::exit(0); }); });
  form.show();
  app.exec();
  if (session.list.count() != kSteps || form.DisplayWidth() != 800 || form.DisplayHeight() != 600) {
    std::fprintf(stderr, "the window did not open the photo folder (%d photos, view %dx%d)\n",
                 session.list.count(), form.DisplayWidth(), form.DisplayHeight());
    return 1;
  }
  const double peakWindow = peakMemoryMb();

  bool allShown = true;
  // The shows of one photo again and again: nothing is decoded ahead meanwhile.
  view.setPrefetching(false);
  // The first show after the start, 300 ms after the folder opened, as a click on a thumbnail
  // comes: the picture memory is fresh, or is being faulted in since the folder opened.
  pause(300);
  const std::string firstLoad = loadAverage();
  const CpuMeter firstMeter;
  auto t0 = Clock::now();
  if (!view.ShowPhoto(1)) allShown = false;
  const double firstMs = msSince(t0);
  QApplication::processEvents();
  const auto [firstCpu, firstProcessCpu] = firstMeter.stop();
  // The memory of both kinds of show, before any reference buffer is taken.
  view.QualityModeCommand(1);
  QApplication::processEvents();
  view.QualityModeCommand(0);
  QApplication::processEvents();
  const double peakAfter = peakMemoryMb();
  const Figure stepWithout = measureStepping(session, view, allShown);
  view.setPrefetching(true);
  const Figure stepWith = measureStepping(session, view, allShown);
  view.setPrefetching(false);
  const double peakStepping = peakMemoryMb();
  // Four photos as one panorama, the panels decoded two at a time.
  session.panoramaMode = 3;
  session.list.setPosition(1);
  const Figure panorama = timeSteady([&] {
    if (!view.ShowPhoto(1)) allShown = false;
  });
  session.panoramaMode = 0;

  // libjpeg-turbo alone, from here on, so that its buffer does not count in the viewer's peak.
  ReferenceDecoder ref;
  {
    std::ifstream in(photo, std::ios::binary);
    ref.file.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Its first decode goes into a fresh buffer, as the viewer's first show does.
  t0 = Clock::now();
  ref.decode();
  const double decodeFirstMs = msSince(t0);

  // The steady shows, each in turn with the decode alone: high quality, then fast, then both
  // again with the second core busy.
  session.list.setPosition(1);
  const std::string idleLoad = loadAverage();
  const ShowFigures hq = measureShows(view, ref, allShown);
  view.QualityModeCommand(1);
  QApplication::processEvents();
  const ShowFigures fast = measureShows(view, ref, allShown);
  ShowFigures hqBusy, fastBusy;
  std::string busyLoad;
  {
    BusyCore busy;
    busyLoad = loadAverage();
    fastBusy = measureShows(view, ref, allShown);
    view.QualityModeCommand(0);
    QApplication::processEvents();
    hqBusy = measureShows(view, ref, allShown);
  }
  // The same photo with restart markers, in the same place.
  ShowFigures hqMarked, fastMarked, hqMarkedBusy, fastMarkedBusy;
  std::string markedLoad;
  {
    const fs::path marked = root / "marked.jpg";
    if (!writePhoto(marked, 1)) {
      std::fprintf(stderr, "cannot write %s\n", marked.c_str());
      return 1;
    }
    fs::rename(marked, photo);
    std::ifstream in(photo, std::ios::binary);
    ref.file.assign(std::istreambuf_iterator<char>(in), {});
    markedLoad = loadAverage();
    hqMarked = measureShows(view, ref, allShown);
    view.QualityModeCommand(1);
    QApplication::processEvents();
    fastMarked = measureShows(view, ref, allShown);
    BusyCore busy;
    fastMarkedBusy = measureShows(view, ref, allShown);
    view.QualityModeCommand(0);
    QApplication::processEvents();
    hqMarkedBusy = measureShows(view, ref, allShown);
  }
  if (!allShown || session.settings.qualityMode != 0) {
    std::fprintf(stderr, "a show failed: %s\n", view.loader().lastError().c_str());
    return 1;
  }

  std::printf("libjpeg-turbo decode alone, first (fresh buffer): %6.1f ms\n", decodeFirstMs);
  auto verdict = [](double ratio, double goal) { return ratio <= goal ? "met" : "MISSED"; };
  auto printShow = [&](const char* name, const ShowFigures& f, double goal,
                       const ShowFigures& busy, double busyGoal = 1.05) {
    std::printf("ShowPhoto %-13s steady: median %6.1f ms, best %6.1f ms; with paint %6.1f ms\n",
                name, f.steady.median, f.steady.best, f.withPaint.median);
    std::printf("  the decode alone, in turn with it: median %6.1f ms, best %6.1f ms\n",
                f.reference.median, f.reference.best);
    std::printf("  CPU per steady show: window thread %6.1f ms; all the show's threads with the "
                "paint %6.1f ms against the decode's %6.1f ms: %.2fx (goal <= 1.30x) %s\n",
                f.guiCpu.median, f.allCpu.median, f.referenceCpu.median, f.cpuRatio(),
                verdict(f.cpuRatio(), 1.3));
    std::printf("  ratio to the decode alone: steady %.2fx (goal <= %.2fx) %s; best to best "
                "%.2fx; djpeg %.2fx\n",
                f.ratio(), goal, verdict(f.ratio(), goal), f.steady.best / f.reference.best,
                f.steady.median / djpeg.median);
    std::printf("  second core busy: steady %6.1f ms, %.2fx the decode alone beside it "
                "(%6.1f ms) (goal <= %.2fx) %s; CPU %.2fx the decode's\n",
                busy.steady.median, busy.ratio(), busy.reference.median, busyGoal,
                verdict(busy.ratio(), busyGoal), busy.cpuRatio());
  };
  std::printf("load average before the idle shows: %s\n", idleLoad.c_str());
  std::printf("load average with the second core busy: %s\n", busyLoad.c_str());
  printShow("high quality", hq, 1.0, hqBusy);
  const double firstRatio = firstMs / hq.reference.median;
  std::printf("  first show %6.1f ms: %.2fx the steady decode alone (goal <= 1.50x) %s; %.2fx "
              "its first decode; load %s\n",
              firstMs, firstRatio, verdict(firstRatio, 1.5), firstMs / decodeFirstMs,
              firstLoad.c_str());
  std::printf("  first show's CPU with the paint: its threads %6.1f ms, %.2fx the steady "
              "decode's (goal <= 1.30x) %s; the whole process %6.1f ms (with the thumbnail "
              "workers)\n",
              firstCpu, firstCpu / hq.referenceCpu.median,
              verdict(firstCpu / hq.referenceCpu.median, 1.3), firstProcessCpu);
  printShow("fast (after)", fast, 0.9, fastBusy);
  std::printf("the photo with a restart marker after every row of MCUs (%.1f MB), load average "
              "%s:\n",
              static_cast<double>(ref.file.size()) / 1e6, markedLoad.c_str());
  printShow("high quality", hqMarked, 1.0, hqMarkedBusy);
  printShow("fast (after)", fastMarked, 0.9, fastMarkedBusy);
  std::printf(
      "stepping through %d photos, 300 ms pause after each, high quality (show and paint):\n"
      "  decoded ahead: median %6.1f ms, best %6.1f ms (goal median <= 20 ms) %s\n"
      "  without:       median %6.1f ms, best %6.1f ms\n",
      kSteps, stepWith.median, stepWith.best, stepWith.median <= 20 ? "met" : "MISSED",
      stepWithout.median, stepWithout.best);

  // Four photos: the reference is four decodes one after another, in this process and as
  // djpeg processes; the first panorama (the panels' memory not yet used by one) is set against
  // one first decode and three steady ones.
  const double decodeSteady = hq.reference.median;
  const double panoramaRatio = panorama.median / (4 * djpeg.median);
  const double fourDecodes = 4 * decodeSteady;
  const double fourFirst = decodeFirstMs + 3 * decodeSteady;
  std::printf(
      "four-photo panorama (ShowPhoto, high quality): median %6.1f ms, best %6.1f ms, "
      "first %6.1f ms;\n"
      "  four djpeg runs one after another %6.1f ms: %.2fx (goal <= 0.80x) %s\n"
      "  four in-process decodes %6.1f ms: %.2fx; first against a first and three steady "
      "decodes (%6.1f ms): %.2fx\n",
      panorama.median, panorama.best, panorama.first, 4 * djpeg.median, panoramaRatio,
      verdict(panoramaRatio, 0.8), fourDecodes, panorama.median / fourDecodes, fourFirst,
      panorama.first / fourFirst);

  const double goalMb = 1.3 * decodedMb + 80;
  std::printf(
      "peak memory (VmHWM): %.1f MB before the window, %.1f MB with the window, "
      "%.1f MB after the shows; goal <= %.1f MB (1.3 x %.1f + 80) %s\n",
      peakBefore, peakWindow, peakAfter, goalMb, decodedMb, peakAfter <= goalMb ? "met" : "MISSED");
  std::printf("load average at the end: %s\n", loadAverage().c_str());
  // One more photo's buffers while the next photo is decoded ahead.
  std::printf("peak memory while stepping with the photo decoded ahead: %.1f MB; goal <= %.1f MB %s\n",
              peakStepping, goalMb + decodedMb, peakStepping <= goalMb + decodedMb ? "met" : "MISSED");
  return 0;
}
