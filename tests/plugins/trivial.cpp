// Reads the trivial test format: "TRIV", width, height and a spare byte (one byte each), then
// width x height RGB pixels, top row first. Delivered as a bottom-up 24-bit DIB. Not marked
// thread-safe: it records how many calls were inside it at once.
#include <atomic>
#include <chrono>
#include <thread>

#include "test_plugin.h"

namespace {
const char* const kTexts[] = {"00IN", "trivial test format", "*.triv", "Trivial", nullptr};
std::atomic<int> inside{0};
std::atomic<int> mostInside{0};
}  // namespace

TEST_SPI int32_t GetPluginInfo(int32_t n, char* buf, int32_t len) {
  return test_spi::info(kTexts, n, buf, len);
}

TEST_SPI int32_t IsSupported(const char*, const void* dw) {
  return std::memcmp(dw, "TRIV", 4) == 0 ? 1 : 0;
}

TEST_SPI int32_t GetPictureInfo(const char*, int32_t, uint32_t, SpiPictureInfo* info) {
  info->hInfo = std::malloc(16);  // a text the host must free
  return 0;
}

TEST_SPI int32_t GetPicture(const char* buf, int32_t len, uint32_t, void** pHBInfo, void** pHBm,
                            SpiProgressCallback progress, intptr_t lData) {
  const int now = ++inside;
  int seen = mostInside.load();
  while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::vector<uint8_t> d = test_spi::readFrom(buf, len);
  --inside;
  if (d.size() < 8 || std::memcmp(d.data(), "TRIV", 4) != 0) return kSpiUnknownFormat;
  const int w = d[4], h = d[5];
  if (d.size() < 8 + static_cast<size_t>(w) * h * 3) return kSpiBrokenData;
  if (progress) progress(0, 1, lData);
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  auto* bits = static_cast<uint8_t*>(std::calloc(1, stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &d[8 + (static_cast<size_t>(y) * w + x) * 3];
      uint8_t* q = bits + (h - 1 - y) * stride + 3 * x;  // bottom-up
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  *pHBInfo = test_spi::newInfo(w, h, 24, 0);
  *pHBm = bits;
  return 0;
}

// For the tests: the most calls that were inside GetPicture at the same time.
TEST_SPI int32_t TrivialMostInside() { return mostInside.load(); }
