#pragma once
// What the bundled import plug-ins share: their information texts, reading the file from the
// offset the host gives, and handing a 24-bit picture back in malloc'd blocks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/plugins/spi_abi.h"

#define SPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace spi_kit {

// Texts for GetPluginInfo: [0] the API version, [1] the description, then filter and filter
// description pairs; ends with nullptr.
int32_t pluginInfo(const char* const* texts, int32_t infono, char* buf, int32_t buflen);

// Bytes that are written before they are read: growing the vector leaves them as they come,
// without clearing them first.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Bytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// The file's bytes from offset on, at most maxBytes of them; false when it cannot be read.
bool readFile(const char* path, int32_t offset, Bytes& out, size_t maxBytes = SIZE_MAX);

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

struct FreeBlock {
  void operator()(void* p) const;
};
using Block = std::unique_ptr<uint8_t[], FreeBlock>;
// A working block of pixels that the decoder writes whole before anything reads it: not
// cleared, large pages preferred. Null when memory is short.
Block workingBlock(size_t bytes);
// The same, for a decoder that may leave parts of it unwritten: those parts read as zero. A
// fresh mapping is zero already, so a large block costs no clearing.
Block clearedBlock(size_t bytes);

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
