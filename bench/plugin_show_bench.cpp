// Showing 24-megapixel PNG, WebP, HEIC and JPEG XL photos through the bundled plug-ins in the
// real main window: PhotoView::ShowPhoto into an 800 x 600 view, high quality, with the next
// photo not decoded ahead. The reference for each is the library's own full-size decode of the
// same file in this process (libpng, libwebp, libheif, libjxl called directly into a reused
// buffer where the library allows it); the ratio show / reference is printed, target 1.15.
// Needs the bundled plug-ins beside the program (run from the build folder or give the
// program folder as the first argument) and convert, cwebp and cjxl to make the photos.
#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>
#include <libheif/heif.h>
#include <png.h>
#include <unistd.h>
#include <webp/decode.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/plugins/spis.h"
#include "core/session/main_session.h"
#include "core/settings/app_settings.h"
#include "platform/qt_platform.h"
#include "ui/shell/main_form.h"
#include "ui/shell/photo_view.h"
#include "ui/shell/qt_prompter.h"
#include "scratch_folder.h"
#include "bench_clock.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRounds = 5;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Smooth gradients with a little noise, as a camera photo compresses.
bool writeSource(const fs::path& ppm) {
  std::ofstream out(ppm, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  std::mt19937 rng(7);
  std::vector<unsigned char> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int n = static_cast<int>(rng() % 9) - 4;
      row[3 * x] = static_cast<unsigned char>(std::clamp(x * 255 / kWidth + n, 0, 255));
      row[3 * x + 1] = static_cast<unsigned char>(std::clamp(y * 255 / kHeight + n, 0, 255));
      row[3 * x + 2] =
          static_cast<unsigned char>(std::clamp((x + y) * 255 / (kWidth + kHeight) + n, 0, 255));
    }
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

std::vector<unsigned char> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

std::vector<unsigned char> reused(static_cast<size_t>(kWidth) * kHeight * 4);
// The output of one reference decode: the reused buffer, or a fresh one as a tool that decodes
// a file has to allocate (libheif always allocates its own).
bool freshBuffer = false;
std::unique_ptr<unsigned char[]> fresh;
unsigned char* output() {
  if (!freshBuffer) return reused.data();
  fresh.reset(new unsigned char[reused.size()]);
  return fresh.get();
}

bool decodePng(const fs::path& p) {
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(kHeight);
  bool ok = false;
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_expand(png);
    png_read_update_info(png, info);
    unsigned char* out = output();
    for (int y = 0; y < kHeight; ++y) rows[y] = out + static_cast<size_t>(y) * kWidth * 3;
    png_read_image(png, rows.data());
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

bool decodeWebp(const fs::path& p) {
  const auto data = readAll(p);
  return WebPDecodeRGBInto(data.data(), data.size(), output(), reused.size(), kWidth * 3) !=
         nullptr;
}

bool decodeHeif(const fs::path& p) {
  const auto data = readAll(p);
  heif_context* ctx = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  bool ok =
      heif_context_read_from_memory_without_copy(ctx, data.data(), data.size(), nullptr).code ==
          heif_error_Ok &&
      heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok &&
      heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr)
              .code == heif_error_Ok;
  if (image) heif_image_release(image);
  if (handle) heif_image_handle_release(handle);
  heif_context_free(ctx);
  return ok;
}

bool decodeJxl(const fs::path& p) {
  const auto data = readAll(p);
  JxlDecoder* dec = JxlDecoderCreate(nullptr);
  void* runner =
      JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
  JxlDecoderSetParallelRunner(dec, JxlThreadParallelRunner, runner);
  JxlDecoderSubscribeEvents(dec, JXL_DEC_FULL_IMAGE);
  JxlDecoderSetInput(dec, data.data(), data.size());
  JxlDecoderCloseInput(dec);
  JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  bool ok = false;
  for (;;) {
    const JxlDecoderStatus s = JxlDecoderProcessInput(dec);
    if (s == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      JxlDecoderSetImageOutBuffer(dec, &format, output(),
                                  static_cast<size_t>(kWidth) * kHeight * 3);
    } else {
      ok = s == JXL_DEC_FULL_IMAGE;
      break;
    }
  }
  JxlDecoderDestroy(dec);
  JxlThreadParallelRunnerDestroy(runner);
  return ok;
}

struct Format {
  const char* name;
  const char* file;
  std::string encode;  // {in} {out}
  std::function<bool(const fs::path&)> reference;
};

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string programDir = argc > 1 ? argv[1] : (fs::current_path() / "Lumika2").string();
  const ScratchFolder scratch("lumika-spishow");
  const fs::path& root = scratch.root;
  const fs::path photos = root / "photos", data = root / "data";
  fs::create_directories(photos);
  fs::create_directories(data);

  const fs::path source = root / "source.ppm";
  if (!writeSource(source)) return 1;
  std::vector<Format> formats = {
      {"PNG", "a.png", "convert {in} {out}", decodePng},
      {"WebP", "b.webp", "cwebp -quiet -q 90 {in} -o {out}", decodeWebp},
      {"HEIC", "c.heic", "convert {in} -quality 90 {out}", decodeHeif},
      {"JPEG XL", "d.jxl", "cjxl {in} {out} -d 1 --quiet", decodeJxl},
  };
  for (const Format& f : formats) {
    std::string cmd = f.encode;
    cmd.replace(cmd.find("{in}"), 4, source.string());
    cmd.replace(cmd.find("{out}"), 5, (photos / f.file).string());
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) {
      std::fprintf(stderr, "cannot make the %s photo: %s\n", f.name, cmd.c_str());
      return 1;
    }
  }

  lumika::AppSettings settings;
  settings.folder[0] = photos.string();
  settings.displaySize = 3;  // 800 x 600
  settings.qualityMode = 0;  // high quality
  settings.sharpness = 12;
  if (!lumika::SaveSettingsInitial((data / lumika::kSettingsFileName).string(), settings, nullptr))
    return 1;
  QApplication app(argc, argv);
  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  lumika::MainSession session(platform, prompter, data.string());
  lumika::TSPIs spis(lumika::SpiFolders{"", data.string(), programDir});
  spis.SearchPlugins("*.spi");
  session.plugins = &spis;
  lumika::TMainForm form(session, {});
  prompter.setMainWindow(&form);
  lumika::PhotoView view(form, session);
  platform.setParentWidget(&form);
  form.onFirstFolderOpened = [&] { QTimer::singleShot(0, &app, [] { QApplication::exit(0); }); };
  form.show();
  app.exec();
  if (session.list.count() != 4) {
    std::fprintf(stderr, "the folder shows %d photos, not 4 (%d plug-ins)\n", session.list.count(),
                 spis.count());
    return 1;
  }
  view.setPrefetching(false);

  bool allOk = true;
  for (int i = 0; i < 4; ++i) {
    const Format& f = formats[static_cast<size_t>(i)];
    const fs::path photo = photos / f.file;
    std::vector<double> ref, refFresh, show;
    f.reference(photo);  // warm-up: the page cache and the library's first use
    for (int r = 0; r < kRounds; ++r) {
      freshBuffer = false;
      auto t = Clock::now();
      if (!f.reference(photo)) allOk = false;
      ref.push_back(msSince(t));
      freshBuffer = true;
      t = Clock::now();
      if (!f.reference(photo)) allOk = false;
      refFresh.push_back(msSince(t));
      fresh.reset();
    }
    view.ShowPhoto(i + 1);
    QApplication::processEvents();
    for (int r = 0; r < kRounds; ++r) {
      const auto t = Clock::now();
      if (!view.ShowPhoto(i + 1)) allOk = false;
      show.push_back(msSince(t));
      QApplication::processEvents();
    }
    const double rm = median(ref), fm = median(refFresh), sm = median(show);
    std::printf(
        "%-8s library's own decode: reused buffer %7.1f ms, fresh buffer %7.1f ms; "
        "ShowPhoto 800x600 HQ %7.1f ms; ratio %.2f to the fresh, %.2f to the reused\n",
        f.name, rm, fm, sm, sm / fm, sm / rm);
  }
  if (!allOk) std::fprintf(stderr, "a decode or show failed\n");
  return allOk ? 0 : 1;
}
