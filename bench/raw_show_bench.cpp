// Showing a 24-megapixel RAW file (a DNG holding a full-size JPEG preview, as cameras write
// them) through the bundled RAW plug-in in the real main window: PhotoView::ShowPhoto into an
// 800 x 600 view, high quality, the next photo not decoded ahead. The reference is
// libjpeg-turbo decoding the same preview, taken out of the file into a JPEG of its own, into a
// reused buffer in this process (the file mapped, default settings). The plug-in's decode
// alone (the whole loader into a bitmap) is printed too. Reference and show rounds alternate,
// so that both see the same machine; the first round and the median of the later ones are
// printed for each, with the ratio to the reference and the load average.
// Needs the bundled plug-ins beside the program (run from the build folder or give the program
// folder as the first argument).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// jpeglib.h wants FILE declared before it.
#include <jpeglib.h>

#include "bench_clock.h"
#include "bench_stats.h"
#include "plugin_window.h"
#include "core/library/photo_extensions.h"
#include "core/plugins/spi_abi.h"
#include "core/plugins/spis.h"
#include "core/session/main_session.h"
#include "core/settings/app_settings.h"
#include "core/viewing/photo_decoder.h"
#include "platform/qt_platform.h"
#include "scratch_folder.h"
#include "support/dng_fixture.h"
#include "support/jpeg_fixture.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/qt_prompter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRounds = 6;  // the first, then the steady ones
constexpr double kGoal = 1.1;

// Smooth gradients with a little noise, as a camera photo compresses.
lumika::Bitmap scene() {
  lumika::Bitmap b(kWidth, kHeight);
  std::mt19937 rng(7);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = b.row(y);
    for (int x = 0; x < kWidth; ++x) {
      const int n = static_cast<int>(rng() % 9) - 4;
      row[3 * x + 2] = static_cast<uint8_t>(std::clamp(x * 255 / kWidth + n, 0, 255));
      row[3 * x + 1] = static_cast<uint8_t>(std::clamp(y * 255 / kHeight + n, 0, 255));
      row[3 * x] = static_cast<uint8_t>(std::clamp((x + y) * 255 / (kWidth + kHeight) + n, 0, 255));
    }
  }
  return b;
}

bool writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<unsigned char> reused(static_cast<size_t>(kWidth) * kHeight * 3);

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg-turbo's own decode of the preview file, into BGR rows of the reused buffer.
bool decodeJpeg(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  ::fstat(fd, &st);
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
  };
  bool ok = false;
  if (!setjmp(err.jump)) {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, static_cast<unsigned char*>(map), static_cast<unsigned long>(st.st_size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rows[4];
      int k = 0;
      for (; k < 4 && cinfo.output_scanline + static_cast<unsigned>(k) < cinfo.output_height; ++k)
        rows[k] = reused.data() + (cinfo.output_scanline + static_cast<unsigned>(k)) * stride;
      jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(k));
    }
    jpeg_finish_decompress(&cinfo);
    ok = true;
  }
  jpeg_destroy_decompress(&cinfo);
  ::munmap(map, static_cast<size_t>(st.st_size));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string programDir = argc > 1 ? argv[1] : (fs::current_path() / "Lumika2").string();
  const ScratchFolder scratch("lumika-rawshow");
  const fs::path& root = scratch.root;
  const fs::path photos = root / "photos", data = root / "data";
  fs::create_directories(photos);
  fs::create_directories(data);

  // The preview alone, and the DNG holding it beside a 24-megapixel sensor image.
  lumika::test::JpegOptions jo;
  jo.quality = 92;
  const std::string preview = lumika::test::makeJpeg(scene(), jo);
  lumika::test::DngOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.previewJpeg = preview;
  o.thumbnailJpeg = lumika::test::makeJpeg(lumika::test::testPicture(160, 120));
  const fs::path jpegFile = root / "preview.jpg", dngFile = photos / "IMG_0001.DNG";
  // The preview is also shown as a JPEG of its own, through the viewer's JPEG path, for scale.
  if (!writeFile(jpegFile, preview) || !writeFile(dngFile, lumika::test::makeDng(o)) ||
      !writeFile(photos / "IMG_0001.JPG", preview))
    return 1;
  std::printf("the DNG: %.1f MB, its preview %d x %d, %.1f MB\n",
              static_cast<double>(fs::file_size(dngFile)) / 1e6, kWidth, kHeight,
              static_cast<double>(preview.size()) / 1e6);

  if (!writePluginWindowSettings(data, photos)) return 1;
  QApplication app(argc, argv);
  PluginWindow window(data, programDir);
  lumika::MainSession& session = window.session;
  lumika::TSPIs& spis = window.spis;
  lumika::PhotoView& view = *window.view;
  int dngIndex = 0, jpegIndex = 0;
  for (int i = 1; i <= session.list.count(); ++i)
    (session.list.entry(i).name == "IMG_0001.DNG" ? dngIndex : jpegIndex) = i;
  if (session.list.count() != 2 || dngIndex == 0 || jpegIndex == 0) {
    std::fprintf(stderr, "the folder shows %d photos, not 2 (%d plug-ins)\n", session.list.count(),
                 spis.count());
    return 1;
  }
  view.setPrefetching(false);
  const lumika::PhotoExtensions extensions(&spis);
  // The plug-in by itself, without the loader's copy into the viewer's bitmap.
  void* so = ::dlopen((programDir + "/ifraw.spi").c_str(), RTLD_NOW | RTLD_LOCAL);
  auto getPicture = so ? reinterpret_cast<SpiGetPicture>(::dlsym(so, "GetPicture")) : nullptr;
  if (!getPicture) {
    std::fprintf(stderr, "cannot open %s/ifraw.spi\n", programDir.c_str());
    return 1;
  }

  std::printf(
      "load average %.2f at the start; %d rounds each, the first and the median of the rest\n",
      loadAverage(), kRounds);
  std::vector<double> ref, plugin, decode, show, showJpeg;
  bool ok = true;
  for (int r = 0; r < kRounds; ++r) {
    auto t = Clock::now();
    ok = decodeJpeg(jpegFile) && ok;
    ref.push_back(msSince(t));
    t = Clock::now();
    {
      void* info = nullptr;
      void* bits = nullptr;
      ok =
          getPicture(dngFile.c_str(), 0, kSpiSourceFile, &info, &bits, nullptr, 0) == kSpiSuccess &&
          ok;
      std::free(info);
      std::free(bits);
      plugin.push_back(msSince(t));
    }
    t = Clock::now();
    {
      lumika::Bitmap b;
      ok = lumika::decodePhoto(dngFile.string(), extensions, b).ok() && b.width() == kWidth && ok;
      decode.push_back(msSince(t));
    }
    t = Clock::now();
    ok = view.ShowPhoto(dngIndex) && ok;
    show.push_back(msSince(t));
    QApplication::processEvents();
    t = Clock::now();
    ok = view.ShowPhoto(jpegIndex) && ok;
    showJpeg.push_back(msSince(t));
    QApplication::processEvents();
  }
  const double rf = ref.front(), rs = median({ref.begin() + 1, ref.end()});
  auto line = [&](const char* what, const std::vector<double>& v) {
    const double f = v.front(), s = median({v.begin() + 1, v.end()});
    std::printf("%-34s %8.1f / %7.1f ms   ratio %5.2f / %5.2f   goal %.2f\n", what, f, s, f / rf,
                s / rs, kGoal);
  };
  std::printf("%-34s %8.1f / %7.1f ms\n", "libjpeg-turbo, the preview alone", rf, rs);
  line("ifraw.spi's GetPicture alone", plugin);
  line("the DNG through the loader", decode);
  line("ShowPhoto of the DNG", show);
  line("ShowPhoto of the preview as a JPEG", showJpeg);
  std::printf("load average %.2f at the end\n", loadAverage());
  if (!ok) std::fprintf(stderr, "a decode or show failed\n");
  return ok ? 0 : 1;
}
