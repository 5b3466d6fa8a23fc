#pragma once
// The four entry points of an import plug-in, around three functions the plug-in supplies:
//   bool sniff(const uint8_t* head)  - head holds the first 2 KB of the data
//   bool measure(const char* path, int32_t offset, int& width, int& height)
//   int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib)  - a result code
// Only file sources are read (flag 0); memory sources answer "not implemented".
#include "spi_plugin_kit.h"

#define SPI_IMPORT_PLUGIN(texts, sniff, measure, decode)                                     \
  SPI_EXPORT int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen) {              \
    return spi_kit::pluginInfo(texts, infono, buf, buflen);                                  \
  }                                                                                          \
  SPI_EXPORT int32_t IsSupported(const char*, const void* dw) {                              \
    return dw && sniff(static_cast<const uint8_t*>(dw)) ? 1 : 0;                             \
  }                                                                                          \
  SPI_EXPORT int32_t GetPictureInfo(const char* buf, int32_t len, uint32_t flag,             \
                                    SpiPictureInfo* lpInfo) {                                \
    if ((flag & 7) != kSpiSourceFile) return kSpiNotImplemented;                             \
    int width = 0, height = 0;                                                               \
    if (!measure(buf, len, width, height)) return kSpiUnknownFormat;                         \
    spi_kit::fillPictureInfo(lpInfo, width, height, 24);                                     \
    return kSpiSuccess;                                                                      \
  }                                                                                          \
  SPI_EXPORT int32_t GetPicture(const char* buf, int32_t len, uint32_t flag, void** pHBInfo, \
                                void** pHBm, SpiProgressCallback progress, intptr_t lData) { \
    if ((flag & 7) != kSpiSourceFile) return kSpiNotImplemented;                             \
    if (!pHBInfo || !pHBm) return kSpiInternalError;                                         \
    if (progress && progress(0, 1, lData)) return kSpiAborted;                               \
    spi_kit::Dib24 dib;                                                                      \
    const int32_t result = decode(buf, len, dib);                                            \
    if (result != kSpiSuccess) return result;                                                \
    if (progress && progress(1, 1, lData)) return kSpiAborted;                               \
    dib.release(pHBInfo, pHBm);                                                              \
    return kSpiSuccess;                                                                      \
  }
