// An import plug-in without GetPicture: the search must skip it.
#include "test_plugin.h"

namespace {
const char* const kTexts[] = {"00IN", "import without GetPicture", "*.nop", "Nop", nullptr};
}

TEST_SPI int32_t GetPluginInfo(int32_t n, char* buf, int32_t len) {
  return test_spi::info(kTexts, n, buf, len);
}
TEST_SPI int32_t IsSupported(const char*, const void*) { return 1; }
TEST_SPI int32_t GetPictureInfo(const char*, int32_t, uint32_t, SpiPictureInfo*) { return 0; }
