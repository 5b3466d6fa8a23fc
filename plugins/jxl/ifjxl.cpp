// JPEG XL through libjxl: 8 bits per channel in the image's own colour space, alpha composed
// over black; the decode uses a worker thread per core.
#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <cstring>
#include <vector>

#include "spi_import_entry.h"

namespace {

const char* const kTexts[] = {"00IN", "JPEG XL plug-in for Lumika2 (libjxl)", "*.jxl",
                              "JPEG XL", nullptr};

bool sniff(const uint8_t* head) {
  const JxlSignature s = JxlSignatureCheck(head, 12);
  return s == JXL_SIG_CODESTREAM || s == JXL_SIG_CONTAINER;
}

struct Decoder {
  JxlDecoder* dec = JxlDecoderCreate(nullptr);
  void* runner = nullptr;
  ~Decoder() {
    if (dec) JxlDecoderDestroy(dec);
    if (runner) JxlThreadParallelRunnerDestroy(runner);
  }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  std::vector<uint8_t> data;
  if (!spi_kit::readFile(path, offset, data, 65536)) return false;
  Decoder d;
  if (!d.dec || JxlDecoderSubscribeEvents(d.dec, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS)
    return false;
  JxlDecoderSetInput(d.dec, data.data(), data.size());
  JxlDecoderCloseInput(d.dec);
  if (JxlDecoderProcessInput(d.dec) != JXL_DEC_BASIC_INFO) return false;
  JxlBasicInfo info;
  if (JxlDecoderGetBasicInfo(d.dec, &info) != JXL_DEC_SUCCESS) return false;
  width = static_cast<int>(info.xsize);
  height = static_cast<int>(info.ysize);
  return true;
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  std::vector<uint8_t> data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  Decoder d;
  if (!d.dec) return kSpiNoMemory;
  d.runner = JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
  if (d.runner) JxlDecoderSetParallelRunner(d.dec, JxlThreadParallelRunner, d.runner);
  if (JxlDecoderSubscribeEvents(d.dec, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS)
    return kSpiInternalError;
  JxlDecoderSetInput(d.dec, data.data(), data.size());
  JxlDecoderCloseInput(d.dec);

  JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  std::vector<uint8_t> pixels;
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(d.dec);
    if (status == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      if (JxlDecoderGetBasicInfo(d.dec, &info) != JXL_DEC_SUCCESS) return kSpiBrokenData;
      if (info.xsize > 1000000 || info.ysize > 1000000) return kSpiBrokenData;
      format.num_channels = info.alpha_bits > 0 ? 4 : 3;
      if (!dib.allocate(static_cast<int>(info.xsize), static_cast<int>(info.ysize)))
        return kSpiNoMemory;
    } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      size_t size = 0;
      if (dib.width() == 0 ||
          JxlDecoderImageOutBufferSize(d.dec, &format, &size) != JXL_DEC_SUCCESS)
        return kSpiBrokenData;
      pixels.resize(size);
      if (JxlDecoderSetImageOutBuffer(d.dec, &format, pixels.data(), size) != JXL_DEC_SUCCESS)
        return kSpiBrokenData;
    } else if (status == JXL_DEC_FULL_IMAGE) {
      break;  // the first frame is enough
    } else {
      return kSpiBrokenData;  // an error, or the input ended before the picture did
    }
  }
  if (pixels.empty()) return kSpiBrokenData;
  const size_t rowBytes = static_cast<size_t>(dib.width()) * format.num_channels;
  if (pixels.size() < rowBytes * dib.height()) return kSpiBrokenData;
  for (int y = 0; y < dib.height(); ++y) {
    const uint8_t* src = pixels.data() + rowBytes * y;
    if (format.num_channels == 4)
      spi_kit::rgbaOverBlack(src, dib.row(y), dib.width());
    else
      spi_kit::rgbToBgr(src, dib.row(y), dib.width());
  }
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
