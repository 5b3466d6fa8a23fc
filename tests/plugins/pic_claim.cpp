// Reads any file starting with "PIC" as one pixel of its own colour (PIC_RED, PIC_GREEN,
// PIC_BLUE given when it is built): two of these claim ".pic".
#include "test_plugin.h"

namespace {
const char* const kTexts[] = {"00IN", PIC_NAME, "*.pic;*.pi2", "PIC", nullptr};
}

TEST_SPI int32_t GetPluginInfo(int32_t n, char* buf, int32_t len) {
  return test_spi::info(kTexts, n, buf, len);
}
TEST_SPI int32_t IsSupported(const char*, const void* dw) {
  return std::memcmp(dw, "PIC", 3) == 0 ? 1 : 0;
}
TEST_SPI int32_t GetPictureInfo(const char*, int32_t, uint32_t, SpiPictureInfo*) { return 0; }
TEST_SPI int32_t GetPicture(const char*, int32_t, uint32_t, void** pHBInfo, void** pHBm,
                            SpiProgressCallback, intptr_t) {
  *pHBInfo = test_spi::newInfo(1, 1, 24, 0);
  auto* bits = static_cast<uint8_t*>(std::calloc(1, 4));
  bits[0] = PIC_BLUE;
  bits[1] = PIC_GREEN;
  bits[2] = PIC_RED;
  *pHBm = bits;
  return 0;
}
