// JPEG XL through libjxl: 8 bits per channel in the image's own colour space, alpha composed
// over black; the decode uses a worker thread per core.
#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "lazy_library.h"
#include "spi_import_entry.h"

namespace {

// The core decoder functions, all loaded from the decoder library.
#define JXL_FUNCTIONS(X)                                                                          \
  X(JxlDecoderCreate)                                                                             \
  X(JxlDecoderDestroy) X(JxlDecoderSubscribeEvents) X(JxlDecoderSetInput) X(JxlDecoderCloseInput) \
      X(JxlDecoderProcessInput) X(JxlDecoderGetBasicInfo) X(JxlDecoderSetImageOutBuffer)          \
          X(JxlDecoderSetParallelRunner)
// The thread-pool functions, loaded from their own library into the same table.
#define JXL_THREAD_FUNCTIONS(X)                                                       \
  X(JxlThreadParallelRunnerCreate)                                                    \
  X(JxlThreadParallelRunnerDestroy) X(JxlThreadParallelRunnerDefaultNumWorkerThreads) \
      X(JxlThreadParallelRunner)

struct JxlApi {
  JXL_FUNCTIONS(LAZY_API_MEMBER)
  JXL_THREAD_FUNCTIONS(LAZY_API_MEMBER)
};

// libjxl and its thread pool, loaded at the first decode; null when they cannot be had.
const JxlApi* jxl() {
  static spi_kit::LazyLibrary lib(SPI_JXL_SONAME);
  static spi_kit::LazyLibrary threads(SPI_JXL_THREADS_SONAME);
  static JxlApi table;
  // Both libraries are loaded in one initialisation that runs once; the table is handed out only
  // when it succeeded.
  static const bool ok = [] {
#define LOAD(name) LAZY_API_LOAD(lib, table, name)
    JXL_FUNCTIONS(LOAD)
#undef LOAD
#define LOAD(name) LAZY_API_LOAD(threads, table, name)
    JXL_THREAD_FUNCTIONS(LOAD)
#undef LOAD
    return true;
  }();
  return ok ? &table : nullptr;
}

const char* const kTexts[] = {"00IN", "JPEG XL plug-in for Lumika2 (libjxl)", "*.jxl", "JPEG XL",
                              nullptr};

// A bare codestream, or the container's signature box.
bool sniff(const uint8_t* head) {
  // The 12-byte signature box of the container; a bare codestream starts with 0xFF 0x0A, so head
  // must hold at least 12 bytes.
  static const uint8_t container[12] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  return (head[0] == 0xFF && head[1] == 0x0A) || std::memcmp(head, container, 12) == 0;
}

// The decoder is destroyed before the thread runner it was given.
struct Decoder {
  const JxlApi* api = jxl();
  JxlDecoder* dec = api ? api->JxlDecoderCreate(nullptr) : nullptr;
  void* runner = nullptr;
  ~Decoder() {
    if (dec) api->JxlDecoderDestroy(dec);
    if (runner) api->JxlThreadParallelRunnerDestroy(runner);
  }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  spi_kit::Bytes data;
  // At most 64 KiB is read: only basic info is subscribed, and it sits in the header at the start
  // of the data.
  if (!spi_kit::readFile(path, offset, data, 65536)) return false;
  Decoder d;
  if (!d.dec) return false;
  const JxlApi& api = *d.api;
  if (api.JxlDecoderSubscribeEvents(d.dec, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS) return false;
  api.JxlDecoderSetInput(d.dec, data.data(), data.size());
  api.JxlDecoderCloseInput(d.dec);
  // Any status other than the basic-info event, such as an error or a header cut short, fails the
  // measure.
  if (api.JxlDecoderProcessInput(d.dec) != JXL_DEC_BASIC_INFO) return false;
  JxlBasicInfo info;
  if (api.JxlDecoderGetBasicInfo(d.dec, &info) != JXL_DEC_SUCCESS) return false;
  width = static_cast<int>(info.xsize);
  height = static_cast<int>(info.ysize);
  return true;
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  spi_kit::Bytes data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  Decoder d;
  // A null decoder covers both a library that could not be loaded and a failed creation.
  if (!d.dec) return kSpiNoMemory;
  const JxlApi& api = *d.api;
  d.runner = api.JxlThreadParallelRunnerCreate(
      nullptr, api.JxlThreadParallelRunnerDefaultNumWorkerThreads());
  // Without a runner the decoder still works, on the calling thread alone.
  if (d.runner) api.JxlDecoderSetParallelRunner(d.dec, api.JxlThreadParallelRunner, d.runner);
  if (api.JxlDecoderSubscribeEvents(d.dec, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) !=
      JXL_DEC_SUCCESS)
    return kSpiInternalError;
  api.JxlDecoderSetInput(d.dec, data.data(), data.size());
  api.JxlDecoderCloseInput(d.dec);

  // Channels, sample type, endianness, row alignment: three 8-bit channels until the basic info
  // says whether there is alpha.
  JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  bool output = false;
  // Owns the malloc'd RGBA buffer; it stays null on the RGB path, which the final loop uses to
  // choose the conversion.
  std::unique_ptr<uint8_t, void (*)(void*)> rgba(nullptr, std::free);
  for (;;) {
    const JxlDecoderStatus status = api.JxlDecoderProcessInput(d.dec);
    if (status == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      if (api.JxlDecoderGetBasicInfo(d.dec, &info) != JXL_DEC_SUCCESS) return kSpiBrokenData;
      // Sides above 1,000,000 are refused, which also keeps the casts to int positive.
      if (info.xsize > 1000000 || info.ysize > 1000000) return kSpiBrokenData;
      format.num_channels = info.alpha_bits > 0 ? 4 : 3;
      if (!dib.allocate(static_cast<int>(info.xsize), static_cast<int>(info.ysize)))
        return kSpiNoMemory;
    } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      // Width zero means the basic-info event, which allocates the picture, never came.
      if (dib.width() == 0) return kSpiBrokenData;
      void* out = dib.row(0);
      // The RGB output covers height rows of stride bytes each, starting at row 0 of the picture.
      size_t bytes = dib.stride() * static_cast<size_t>(dib.height());
      if (format.num_channels == 3) {
        // RGB rows padded as the picture's: decoded in place, then turned into BGR.
        format.align = dib.stride();
      } else {
        // RGBA rows are packed: 100 by 50 pixels need 100 × 50 × 4 = 20,000 bytes.
        bytes = static_cast<size_t>(dib.width()) * dib.height() * 4;
        rgba.reset(static_cast<uint8_t*>(std::malloc(bytes)));
        if (!rgba) return kSpiNoMemory;
        spi_kit::preferHugePages(rgba.get(), bytes);
        out = rgba.get();
      }
      // The buffer must stay valid until the full-image event, which is why rgba lives outside the
      // loop.
      if (api.JxlDecoderSetImageOutBuffer(d.dec, &format, out, bytes) != JXL_DEC_SUCCESS)
        return kSpiBrokenData;
      output = true;
    } else if (status == JXL_DEC_FULL_IMAGE) {
      // A full image reported before any output buffer was set has nowhere to have gone.
      if (!output) return kSpiBrokenData;
      break;  // the first frame is enough
    } else {
      return kSpiBrokenData;  // an error, or the input ended before the picture did
    }
  }
  for (int y = 0; y < dib.height(); ++y) {
    uint8_t* row = dib.row(y);
    if (rgba) {
      spi_kit::rgbaOverBlack(rgba.get() + static_cast<size_t>(y) * dib.width() * 4, row,
                             dib.width());
    } else {
      // Swaps red and blue of each pixel in place, turning the decoded RGB into BGR.
      for (int x = 0; x < dib.width(); ++x) std::swap(row[3 * x], row[3 * x + 2]);
    }
  }
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
