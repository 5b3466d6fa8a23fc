// Saving a 1024 x 768 view as displayed, as JPEG at quality 90 with the photo's Exif block
// carried over (the whole command: picture, encoding into Temp, header, the atomic write with
// its flush to the disk), against `cjpeg -quality 90` of the same pixels as a whole process
// (reading a PPM, writing its JPEG into the same folder), and against the like-for-like work
// done in this process: libjpeg-turbo's plain encode of the same pixels at quality 90, written
// to a file and flushed to the disk. Prints the first (cold) runs and the medians, and the
// ratios; the goal is 1.1 at most.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

#include "bench_clock.h"
#include "core/viewing/save_displayed.h"
#include "scratch_folder.h"
#include "support/exif_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace lumika;

// Gradients, edges and a little noise: a photo as far as the encoder can tell.
Bitmap photoLike(int w, int h) {
  Bitmap bmp(w, h);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-8, 8);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = bmp.row(y);
    for (int x = 0; x < w; ++x) {
      const int edge = ((x / 64 + y / 48) % 2) * 40;
      p[3 * x] = static_cast<uint8_t>(std::clamp(x * 200 / w + edge + noise(rng), 0, 255));
      p[3 * x + 1] = static_cast<uint8_t>(std::clamp(y * 200 / h + noise(rng), 0, 255));
      p[3 * x + 2] =
          static_cast<uint8_t>(std::clamp((x + y) * 120 / (w + h) + edge + noise(rng), 0, 255));
    }
  }
  return bmp;
}

class BenchHost : public SaveDisplayedHost {
 public:
  BenchHost(Bitmap view, std::string target) : view_(std::move(view)), target_(std::move(target)) {}
  bool runSaveForm(SaveOptions& working) override {
    working = SaveOptions{};  // JPEG, step 8 (quality 90), Exif attached
    return true;
  }
  void saveSettings() override {}
  bool fastMode() override { return false; }
  void renderForSave(bool) override {}
  SaveViewState viewState() override { return {view_.width(), view_.height()}; }
  const Bitmap& viewPicture() override { return view_; }
  std::vector<ShownComment> shownComments() override { return {}; }
  bool wholeZoomedPicture(Bitmap&) override { return false; }
  std::optional<std::string> askSaveFileName(const SaveDialogRequest&) override { return target_; }
  void setBusy(bool) override {}
  void repaint() override {}
  void showErrorBox(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }

 private:
  Bitmap view_;
  std::string target_;
};

class SilentPrompter : public Prompter {
 public:
  void ShowMessageLines(const MessageLines&) override {}
  int AskYesNo(const MessageLines&) override { return 1; }
  int AskChoice(const MessageLines&, const std::vector<std::string>&) override { return 0; }
};

void writePpm(const fs::path& file, const Bitmap& bmp) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << bmp.width() << " " << bmp.height() << "\n255\n";
  std::vector<char> row(static_cast<size_t>(bmp.width()) * 3);
  for (int y = 0; y < bmp.height(); ++y) {
    const uint8_t* p = bmp.row(y);
    for (int x = 0; x < bmp.width(); ++x) {
      row[3 * x] = static_cast<char>(p[3 * x + 2]);
      row[3 * x + 1] = static_cast<char>(p[3 * x + 1]);
      row[3 * x + 2] = static_cast<char>(p[3 * x]);
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}

double runCjpeg(const fs::path& ppm, const fs::path& jpeg) {
  const std::string in = ppm.string(), out = jpeg.string();
  const char* argv[] = {"cjpeg", "-quality", "90", "-outfile", out.c_str(), in.c_str(), nullptr};
  const auto t0 = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "cjpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = msSince(t0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The reference in this process: the same pixels through libjpeg-turbo at quality 90 with its
// default settings, into memory, then written to a file and flushed. Milliseconds, or -1.
double plainEncode(const Bitmap& view, const fs::path& path) {
  const auto t0 = Clock::now();
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(view.width());
  c.image_height = static_cast<JDIMENSION>(view.height());
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(view.row(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool ok =
      fd >= 0 && ::write(fd, mem, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  std::free(mem);
  return ok ? msSince(t0) : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  ScratchFolder scratch("lumika-save-bench");
  const fs::path photos = scratch.root / "photos", out = scratch.root / "out",
                 temp = scratch.root / "Temp";
  fs::create_directories(photos);
  fs::create_directories(out);
  // The displayed photo: its file holds a camera's Exif block of about 12 KB.
  {
    test::TiffWriter w(false);
    w.directory({{0x0112, 3, 1, 6}, {test::kTagExifIfd, 4, 1, 8 + 2 + 24 + 4}});
    w.directory({{0xA002, 4, 1, 4000}, {0xA003, 4, 1, 3000}});
    w.raw(std::string(12000, '\0'));  // maker notes, thumbnail
    std::ofstream(photos / "IMG_0001.JPG", std::ios::binary) << test::jpegWithExif(w.bytes(), 4096);
  }
  const Bitmap view = photoLike(1024, 768);
  writePpm(scratch.root / "view.ppm", view);

  BenchHost host(view, (out / "IMG_0001_s.jpg").string());
  SilentPrompter prompter;
  AppSettings settings;
  DisplayedPhoto displayed;
  displayed.folder = photos.string();
  displayed.fileName = "IMG_0001.JPG";
  std::string lastFolder = scratch.root.string();

  constexpr int kRuns = 31;
  std::vector<double> ours, cjpeg, plain;
  double firstOurs = 0, firstCjpeg = 0, firstPlain = 0;
  // The destination folder is an old one, as a user's photo folder is: its own creation is on
  // the disk before the first save (else the first flush to the disk pays for it).
  {
    const int dir = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  for (int k = 0; k < kRuns + 2; ++k) {
    // Taking turns, so that all three see the same state of the machine; the first round is
    // the cold case (libraries and caches untouched). The save and the plain encode swap
    // places every round, so that neither always finds the other's work just done.
    SaveCommand command{host, prompter, settings, displayed, temp.string(), lastFolder};
    double s = 0, p = 0;
    auto save = [&] {
      const auto t0 = Clock::now();
      const bool saved = SaveDisplayedPhoto(command) == SaveOutcome::kSaved;
      s = msSince(t0);
      return saved;
    };
    if (k % 2 == 0 && !save()) return 1;
    p = plainEncode(view, out / "plain.jpg");
    if (k % 2 == 1 && !save()) return 1;
    const double c = runCjpeg(scratch.root / "view.ppm", out / "cjpeg.jpg");
    if (c < 0 || p < 0) {
      std::fprintf(stderr,
                   "cjpeg or the plain encode failed (is libjpeg-turbo-progs installed?)\n");
      return 1;
    }
    if (k == 0) {
      firstOurs = s;
      firstPlain = p;
      firstCjpeg = c;
    } else if (k >= 2) {  // the second run still warms caches
      ours.push_back(s);
      plain.push_back(p);
      cjpeg.push_back(c);
    }
  }
  const double a = median(ours), b = median(cjpeg), q = median(plain);
  std::printf(
      "first run: save %.2f ms, plain libjpeg-turbo encode + write %.2f ms (ratio %.2f), "
      "cjpeg %.2f ms (ratio %.2f)\n",
      firstOurs, firstPlain, firstOurs / firstPlain, firstCjpeg, firstOurs / firstCjpeg);
  std::printf("save as displayed, 1024x768 JPEG q90 + Exif: %.2f ms (median of %d)\n", a, kRuns);
  std::printf(
      "plain libjpeg-turbo encode q90 + write + flush, same pixels, this process: %.2f ms "
      "(ratio %.2f, goal <= 1.10)\n",
      q, a / q);
  std::printf(
      "cjpeg -quality 90, same pixels (whole process, start-up included): %.2f ms "
      "(ratio %.2f)\n",
      b, a / b);
  std::printf("sizes: ours %ju bytes, cjpeg %ju bytes\n",
              static_cast<uintmax_t>(fs::file_size(out / "IMG_0001_s.jpg")),
              static_cast<uintmax_t>(fs::file_size(out / "cjpeg.jpg")));
  return 0;
}
