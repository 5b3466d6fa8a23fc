/*
 * Shared helpers for the bundled import plug-ins: the info texts, reading a file from an offset,
 * building the 24-bit picture, and converting pixel rows to BGR. A Dib24 is filled in a fixed
 * order: allocate sets up both blocks, row() and stride() are then used to write the pixels, and
 * release hands both blocks to the host. Large pixel blocks get a huge-page hint.
 */
#include "spi_plugin_kit.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace spi_kit {

int32_t pluginInfo(const char* const* texts, int32_t infono, char* buf, int32_t buflen) {
  if (infono < 0 || !buf || buflen <= 0) return 0;
  // Each text before infono is checked, so an index past the nullptr end returns 0 instead of
  // reading past the array.
  for (int32_t i = 0; i < infono; ++i)
    if (!texts[i]) return 0;
  const char* text = texts[infono];
  if (!text) return 0;
  // The copy is cut to buflen-1 bytes and always ends in a zero byte: "AVIF" with buflen 3 gives
  // "AV" and returns 2.
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(buflen - 1));
  std::memcpy(buf, text, n);
  buf[n] = 0;
  return static_cast<int32_t>(n);
}

bool readFile(const char* path, int32_t offset, Bytes& out, size_t maxBytes) {
  if (!path || offset < 0) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  // An offset past the end of the file fails here instead of giving a negative size.
  ok = ok && size >= offset && std::fseek(f, offset, SEEK_SET) == 0;
  if (ok) {
    out.resize(std::min(static_cast<size_t>(size - offset), maxBytes));
    // A short read counts as a failure, so the caller never gets a partly filled buffer.
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  return ok;
}

void preferHugePages(void* block, size_t bytes) {
  // A fresh block is mapped in page by page as the decoder first writes it, and for a photo of
  // tens of megabytes those faults cost as much as decoding; large pages cut them 512-fold.
  constexpr size_t kHuge = 2u << 20;
  // Blocks under 8 MiB are not worth the hint.
  if (bytes < 4 * kHuge) return;
  // Start is rounded up and end rounded down to 2 MiB boundaries, so only whole huge pages inside
  // the block are advised.
  const auto start = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void FreeBlock::operator()(void* p) const { std::free(p); }

Block workingBlock(size_t bytes) {
  Block block(static_cast<uint8_t*>(std::malloc(bytes)));
  if (block) preferHugePages(block.get(), bytes);
  return block;
}

Block clearedBlock(size_t bytes) {
  Block block(static_cast<uint8_t*>(std::calloc(bytes, 1)));
  if (block) preferHugePages(block.get(), bytes);
  return block;
}

Dib24::~Dib24() {
  std::free(info_);
  std::free(bits_);
}

bool Dib24::allocate(int width, int height) {
  // A decoder that falls back to another way after a failed one allocates again.
  std::free(info_);
  std::free(bits_);
  info_ = nullptr;
  bits_ = nullptr;
  if (width <= 0 || height <= 0) return false;
  // The product is taken in 64 bits, so a large width times height cannot overflow.
  if (static_cast<int64_t>(width) * height > 900'000'000) return false;
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, so the stride is 16.
  stride_ = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  info_ = std::calloc(1, sizeof(SpiBitmapInfoHeader));
  const size_t bytes = stride_ * static_cast<size_t>(height);
  bits_ = static_cast<uint8_t*>(std::malloc(bytes));
  // If only one of the two blocks was allocated, the destructor or the next allocate frees it.
  if (!info_ || !bits_) return false;
  preferHugePages(bits_, bytes);
  auto* h = static_cast<SpiBitmapInfoHeader*>(info_);
  h->biSize = sizeof(SpiBitmapInfoHeader);
  h->biWidth = width;
  // A negative height marks the rows as top-down, so row(0) is the top row.
  h->biHeight = -height;
  h->biPlanes = 1;
  h->biBitCount = 24;
  h->biCompression = kSpiBiRgb;
  h->biSizeImage = static_cast<uint32_t>(stride_ * static_cast<size_t>(height));
  width_ = width;
  height_ = height;
  // The padding bytes at the end of each row are given a value.
  if (stride_ != static_cast<size_t>(width) * 3)
    for (int y = 0; y < height; ++y)
      std::memset(row(y) + static_cast<size_t>(width) * 3, 0, stride_ - width * 3u);
  return true;
}

void Dib24::release(void** pHBInfo, void** pHBm) {
  *pHBInfo = info_;
  *pHBm = bits_;
  // Both pointers are cleared because the host now owns the blocks; otherwise the destructor would
  // free them.
  info_ = nullptr;
  bits_ = nullptr;
}

void rgbToBgr(const uint8_t* rgb, uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, rgb += 3, bgr += 3) {
    bgr[0] = rgb[2];
    bgr[1] = rgb[1];
    bgr[2] = rgb[0];
  }
}

namespace {
// The +127 rounds to the nearest value: a colour of 255 at alpha 128 gives 32767/255, which is
// 128.
inline uint8_t over(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }
}  // namespace

void rgbaOverBlack(const uint8_t* rgba, uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
    bgr[0] = over(rgba[2], rgba[3]);
    bgr[1] = over(rgba[1], rgba[3]);
    bgr[2] = over(rgba[0], rgba[3]);
  }
}

void bgraOverBlack(const uint8_t* bgra, uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    bgr[0] = over(bgra[0], bgra[3]);
    bgr[1] = over(bgra[1], bgra[3]);
    bgr[2] = over(bgra[2], bgra[3]);
  }
}

void fillPictureInfo(SpiPictureInfo* info, int width, int height, int colorDepth) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  info->width = width;
  info->height = height;
  info->colorDepth = static_cast<int16_t>(colorDepth);
}

}  // namespace spi_kit

SPI_EXPORT int32_t Lumika2ThreadSafe(void) { return 1; }
