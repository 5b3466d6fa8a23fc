#pragma once
// Helpers for the small plug-ins the tests load: written against the API header alone, as a
// third party would.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/plugins/spi_abi.h"

#define TEST_SPI extern "C" __attribute__((visibility("default")))

namespace test_spi {

inline int32_t info(const char* const* texts, int32_t n, char* buf, int32_t len) {
  for (int32_t i = 0; i <= n; ++i)
    if (!texts[i]) return 0;
  std::snprintf(buf, static_cast<size_t>(len), "%s", texts[n]);
  return static_cast<int32_t>(std::strlen(buf));
}

inline std::vector<uint8_t> readFrom(const char* path, int32_t offset) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path, "rb");
  if (!f) return out;
  if (std::fseek(f, offset, SEEK_SET) == 0) {
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  }
  std::fclose(f);
  return out;
}

// A BITMAPINFO block: the header and `colours` table entries.
inline SpiBitmapInfoHeader* newInfo(int32_t w, int32_t h, uint16_t bits, uint32_t colours) {
  auto* hdr =
      static_cast<SpiBitmapInfoHeader*>(std::calloc(1, sizeof(SpiBitmapInfoHeader) + 4 * colours));
  hdr->biSize = sizeof(SpiBitmapInfoHeader);
  hdr->biWidth = w;
  hdr->biHeight = h;
  hdr->biPlanes = 1;
  hdr->biBitCount = bits;
  hdr->biClrUsed = colours;
  return hdr;
}

}  // namespace test_spi
