// An archive plug-in ("00AM") with every entry point it needs; its functions are never called.
#include "test_plugin.h"

namespace {
const char* const kTexts[] = {
    "00AM", "archive test plug-in", "*.arc;*.ar2", "Archive", "*.zzz", "Other", nullptr};
}

TEST_SPI int32_t GetPluginInfo(int32_t n, char* buf, int32_t len) {
  return test_spi::info(kTexts, n, buf, len);
}
TEST_SPI int32_t IsSupported(const char*, const void*) { std::abort(); }
TEST_SPI int32_t GetArchiveInfo(const char*, int32_t, uint32_t, void**) { std::abort(); }
TEST_SPI int32_t GetFileInfo(const char*, int32_t, const char*, uint32_t, void*) { std::abort(); }
TEST_SPI int32_t GetFile(const char*, int32_t, char*, uint32_t, SpiProgressCallback, intptr_t) {
  std::abort();
}
