// WebP through libwebp: lossy and lossless, alpha composed over black; an animation shows
// nothing (its frames need the demuxer).
#include <webp/decode.h>

#include <cstring>

#include "spi_import_entry.h"

namespace {

const char* const kTexts[] = {"00IN", "WebP plug-in for Lumika2 (libwebp)", "*.webp", "WebP",
                              nullptr};

// The four bytes after "RIFF" hold the chunk size and are skipped; only the container tag and the
// "WEBP" form type at byte 8 are checked.
bool sniff(const uint8_t* head) {
  return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0;
}

bool measure(const char* path, int32_t offset, int& width, int& height) {
  spi_kit::Bytes data;
  // Only the head of the file is read, at most 4096 bytes: WebPGetInfo needs the headers for the
  // canvas size, not the picture data.
  if (!spi_kit::readFile(path, offset, data, 4096)) return false;
  return WebPGetInfo(data.data(), data.size(), &width, &height) != 0;
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  spi_kit::Bytes data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK)
    return kSpiUnknownFormat;
  if (!dib.allocate(features.width, features.height)) return kSpiNoMemory;
  const size_t bytes = dib.stride() * static_cast<size_t>(dib.height());
  // Without alpha, libwebp writes BGR straight into the DIB's rows, told the DIB's stride so any
  // row padding is stepped over; bytes is the whole buffer it may fill.
  if (!features.has_alpha) {
    if (!WebPDecodeBGRInto(data.data(), data.size(), dib.row(0), bytes,
                           static_cast<int>(dib.stride())))
      return kSpiBrokenData;
    return kSpiSuccess;
  }
  // With alpha, the picture goes first into its own 4-byte-per-pixel buffer (a width of 100 gives
  // rows of 400 bytes) and each row is then composed over black into the 3-byte DIB row.
  const int bgraStride = dib.width() * 4;
  const size_t bgraBytes = static_cast<size_t>(bgraStride) * dib.height();
  const spi_kit::Block bgra = spi_kit::workingBlock(bgraBytes);
  if (!bgra) return kSpiNoMemory;
  if (!WebPDecodeBGRAInto(data.data(), data.size(), bgra.get(), bgraBytes, bgraStride))
    return kSpiBrokenData;
  for (int y = 0; y < dib.height(); ++y)
    spi_kit::bgraOverBlack(bgra.get() + static_cast<size_t>(y) * bgraStride, dib.row(y),
                           dib.width());
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
