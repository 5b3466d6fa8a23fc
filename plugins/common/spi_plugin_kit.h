#pragma once
// What the bundled import plug-ins share: their information texts, reading the file from the
// offset the host gives, and handing a 24-bit picture back in malloc'd blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/plugins/spi_abi.h"

#define SPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace spi_kit {

// Texts for GetPluginInfo: [0] the API version, [1] the description, then filter and filter
// description pairs; ends with nullptr.
int32_t pluginInfo(const char* const* texts, int32_t infono, char* buf, int32_t buflen);

// The file's bytes from offset on, at most maxBytes of them; false when it cannot be read.
bool readFile(const char* path, int32_t offset, std::vector<uint8_t>& out,
              size_t maxBytes = SIZE_MAX);

// A top-down 24-bit picture being filled: the BITMAPINFO and bits blocks, allocated together
// and handed to the host by release(); freed here when the decode fails.
class Dib24 {
 public:
  Dib24() = default;
  ~Dib24();
  Dib24(const Dib24&) = delete;
  Dib24& operator=(const Dib24&) = delete;

  // False for a size that is not positive or beyond 900 Mpixels, or when memory is short.
  bool allocate(int width, int height);
  uint8_t* row(int y) { return bits_ + static_cast<size_t>(y) * stride_; }
  size_t stride() const { return stride_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void release(void** pHBInfo, void** pHBm);

 private:
  void* info_ = nullptr;
  uint8_t* bits_ = nullptr;
  size_t stride_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Asks the system to back a large fresh block with large pages (a hint; nothing happens when it
// cannot).
void preferHugePages(void* block, size_t bytes);

// One row of RGB, RGBA or BGRA pixels into BGR; alpha is composed over black.
void rgbToBgr(const uint8_t* rgb, uint8_t* bgr, int width);
void rgbaOverBlack(const uint8_t* rgba, uint8_t* bgr, int width);
void bgraOverBlack(const uint8_t* bgra, uint8_t* bgr, int width);

// The information block GetPictureInfo fills for a picture of this size.
void fillPictureInfo(SpiPictureInfo* info, int width, int height, int colorDepth);

}  // namespace spi_kit

// Every bundled plug-in may be called from several threads at once: each decode keeps its
// own decoder state.
SPI_EXPORT int32_t Lumika2ThreadSafe(void);
