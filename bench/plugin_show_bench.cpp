// Showing 24-megapixel PNG, WebP, HEIC, JPEG XL and AVIF photos through the bundled plug-ins in
// the real main window: PhotoView::ShowPhoto into an 800 x 600 view, high quality, with the next
// photo not decoded ahead. The reference for each is the library's own full-size decode of the
// same file in this process into a reused buffer (libpng, libwebp, libjxl, libavif on dav1d;
// libheif always allocates its own). Reference and show rounds alternate, so that both see the
// same machine; the first round and the median of the later ones are printed for each, with
// the ratio show / reference and the load average. For AVIF, avifdec's wall time as a process
// is printed beside them.
// Needs the bundled plug-ins beside the program (run from the build folder or give the
// program folder as the first argument) and convert, cwebp, cjxl, avifenc and avifdec.
#include <avif/avif.h>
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
#include <thread>
#include <vector>

#include "core/plugins/spis.h"
#include "core/session/main_session.h"
#include "core/settings/app_settings.h"
#include "platform/qt_platform.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/qt_prompter.h"
#include "scratch_folder.h"
#include "bench_clock.h"
#include "bench_stats.h"
#include "plugin_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRounds = 6;  // the first, then the steady ones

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
unsigned char* output() { return reused.data(); }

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

bool decodeAvif(const fs::path& p) {
  const auto data = readAll(p);
  avifDecoder* dec = avifDecoderCreate();
  dec->codecChoice = AVIF_CODEC_CHOICE_DAV1D;
  dec->maxThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool ok = avifDecoderSetIOMemory(dec, data.data(), data.size()) == AVIF_RESULT_OK &&
            avifDecoderParse(dec) == AVIF_RESULT_OK && avifDecoderNextImage(dec) == AVIF_RESULT_OK;
  if (ok) {
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, dec->image);
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGB;
    rgb.pixels = output();
    rgb.rowBytes = rgb.width * 3;
    ok = avifImageYUVToRGB(dec->image, &rgb) == AVIF_RESULT_OK;
  }
  avifDecoderDestroy(dec);
  return ok;
}

// Wall time of a whole command, in milliseconds; negative when it fails.
double commandMs(const std::string& command) {
  const auto t = Clock::now();
  const int rc = std::system((command + " >/dev/null 2>&1").c_str());
  return rc == 0 ? msSince(t) : -1;
}

struct Format {
  const char* name;
  const char* file;
  std::string encode;  // {in} {out}
  std::function<bool(const fs::path&)> reference;
  double goal;  // show / reference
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
      {"PNG", "a.png", "convert {in} {out}", decodePng, 1.05},
      {"WebP", "b.webp", "cwebp -quiet -q 90 {in} -o {out}", decodeWebp, 1.05},
      {"HEIC", "c.heic", "convert {in} -quality 90 {out}", decodeHeif, 1.05},
      {"JPEG XL", "d.jxl", "cjxl {in} {out} -d 1 --quiet", decodeJxl, 1.05},
      // avifenc reads PNG, not PPM.
      {"AVIF", "e.avif", "convert {in} {in}.png && avifenc -j all -s 8 {in}.png {out}",
       decodeAvif, 1.2},
  };
  // LUMIKA_SHOW_FORMATS=AVIF,PNG measures only those.
  if (const char* only = std::getenv("LUMIKA_SHOW_FORMATS")) {
    const std::string wanted = std::string(",") + only + ",";
    std::erase_if(formats, [&](const Format& f) {
      return wanted.find("," + std::string(f.name) + ",") == std::string::npos;
    });
  }
  for (const Format& f : formats) {
    std::string cmd = f.encode;
    for (size_t at; (at = cmd.find("{in}")) != std::string::npos;)
      cmd.replace(at, 4, source.string());
    cmd.replace(cmd.find("{out}"), 5, (photos / f.file).string());
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) {
      std::fprintf(stderr, "cannot make the %s photo: %s\n", f.name, cmd.c_str());
      return 1;
    }
  }

  if (!writePluginWindowSettings(data, photos)) return 1;
  QApplication app(argc, argv);
  PluginWindow window(data, programDir);
  lumika::MainSession& session = window.session;
  lumika::TSPIs& spis = window.spis;
  lumika::PhotoView& view = *window.view;
  const int count = static_cast<int>(formats.size());
  if (session.list.count() != count) {
    std::fprintf(stderr, "the folder shows %d photos, not %d (%d plug-ins)\n",
                 session.list.count(), count, spis.count());
    return 1;
  }
  view.setPrefetching(false);

  std::printf("load average %.2f at the start; %d rounds each, the first and the median of the rest\n",
              loadAverage(), kRounds);
  std::printf("%-8s %22s %22s %18s %6s\n", "format", "reference first/steady",
              "ShowPhoto first/steady", "ratio first/steady", "goal");
  bool allOk = true;
  for (int i = 0; i < count; ++i) {
    const Format& f = formats[static_cast<size_t>(i)];
    const fs::path photo = photos / f.file;
    std::vector<double> ref, show;
    // Reference and show rounds alternate; the file is in the page cache from its making.
    for (int r = 0; r < kRounds; ++r) {
      auto t = Clock::now();
      if (!f.reference(photo)) allOk = false;
      ref.push_back(msSince(t));
      t = Clock::now();
      if (!view.ShowPhoto(i + 1)) allOk = false;
      show.push_back(msSince(t));
      QApplication::processEvents();
    }
    const double rf = ref.front(), sf = show.front();
    const double rs = median({ref.begin() + 1, ref.end()});
    const double ss = median({show.begin() + 1, show.end()});
    std::printf("%-8s %9.1f / %7.1f ms %9.1f / %7.1f ms %8.2f / %6.2f %6.2f\n", f.name, rf, rs, sf,
                ss, sf / rf, ss / rs, f.goal);
    if (std::string(f.name) == "AVIF") {
      // libavif's own tool as a whole process, on every core, writing into the scratch folder:
      // to a PNG without compression, and to y4m (no colour conversion at all).
      std::vector<double> png, y4m;
      for (int r = 0; r < 3; ++r) {
        png.push_back(commandMs("avifdec -j all --png-compress 0 " + photo.string() + " " +
                                (root / "avifdec.png").string()));
        y4m.push_back(
            commandMs("avifdec -j all " + photo.string() + " " + (root / "avifdec.y4m").string()));
      }
      const double pm = median(png), ym = median(y4m);
      std::printf(
          "%-8s avifdec as a process: to PNG (no compression) %.1f ms, to y4m %.1f ms; "
          "ShowPhoto steady / avifdec PNG %.2f, first / avifdec PNG %.2f (goal 1.2)\n",
          f.name, pm, ym, ss / pm, sf / pm);
      if (pm < 0 || ym < 0) allOk = false;
    }
  }
  std::printf("load average %.2f at the end\n", loadAverage());
  if (!allOk) std::fprintf(stderr, "a decode or show failed\n");
  return allOk ? 0 : 1;
}
