// Claims the trivial format's files (and is found after the trivial plug-in, so it is asked
// first) and lies in the way the file's spare byte (offset 6) names. 0: not supported.
#include "test_plugin.h"

namespace {
const char* const kTexts[] = {"00IN", "lying test plug-in", "*.triv", "Trivial", nullptr};

enum Lie {
  kNone,
  kHugeSizeSmallBlock,
  kTooManyColours,
  kNegativeWidth,
  kSameBlockTwice,
  kShortBits,
  kErrorWithHandles,
  kOver900Mpixels,
  kZeroHeight,
  kBadBitCount,
  kShortInfo,
  kRle,
  kNullBits,
};

Lie lieOf(const char* path) {
  const std::vector<uint8_t> d = test_spi::readFrom(path, 0);
  return d.size() > 6 ? static_cast<Lie>(d[6]) : kNone;
}
}  // namespace

TEST_SPI int32_t GetPluginInfo(int32_t n, char* buf, int32_t len) {
  return test_spi::info(kTexts, n, buf, len);
}

TEST_SPI int32_t IsSupported(const char* name, const void* dw) {
  return std::memcmp(dw, "TRIV", 4) == 0 && lieOf(name) != kNone ? 1 : 0;
}

TEST_SPI int32_t GetPictureInfo(const char*, int32_t, uint32_t, SpiPictureInfo*) { return 0; }

TEST_SPI int32_t GetPicture(const char* buf, int32_t, uint32_t, void** pHBInfo, void** pHBm,
                            SpiProgressCallback, intptr_t) {
  SpiBitmapInfoHeader* info = test_spi::newInfo(4, 4, 24, 0);
  void* bits = std::calloc(1, 64);
  switch (lieOf(buf)) {
    case kHugeSizeSmallBlock:
      info->biWidth = 20000;
      info->biHeight = 20000;
      break;
    case kTooManyColours:
      info->biBitCount = 8;
      info->biClrUsed = 300;
      break;
    case kNegativeWidth:
      info->biWidth = -4;
      break;
    case kSameBlockTwice:
      std::free(bits);
      bits = info;
      break;
    case kShortBits:
      // Needs 192 bytes: far more than the allocator can hand out for 64 (a block a little
      // larger than asked for would hide a lie of a few bytes).
      info->biWidth = 8;
      info->biHeight = 8;
      break;
    case kErrorWithHandles:
      // Reports a failure yet leaves pointers behind: not the host's to free.
      static char notHeap[64];
      std::free(info);
      std::free(bits);
      *pHBInfo = notHeap;
      *pHBm = notHeap;
      return kSpiBrokenData;
    case kOver900Mpixels:
      info->biWidth = 30001;
      info->biHeight = 30000;
      info->biBitCount = 1;
      break;
    case kZeroHeight:
      info->biHeight = 0;
      break;
    case kBadBitCount:
      info->biBitCount = 12;
      break;
    case kShortInfo:
      std::free(info);
      info = static_cast<SpiBitmapInfoHeader*>(std::calloc(1, 16));
      break;
    case kRle:
      info->biBitCount = 8;
      info->biCompression = 1;
      break;
    case kNullBits:
      std::free(bits);
      bits = nullptr;
      break;
    case kNone:
      break;
  }
  *pHBInfo = info;
  *pHBm = bits;
  return 0;
}
