// Feeds arbitrary bytes to the Exif date reader, as a JPEG and as a TIFF file, and checks its
// key against a plain reading of the same rules that visits every entry one by one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/library/exif_date.h"
#include "plain_bytes.h"

namespace {

struct Plain : PlainBytes {
  std::string key(bool tiff) {
    uint64_t b = 0;
    if (!tiff) {
      // The Exif APP1 segment among the first 32 application segments after bytes 0-1.
      uint64_t at = 2;
      bool found = false;
      for (int segment = 0; segment < 32 && !found; ++segment) {
        if (!has(at, 4) || data[at] != 0xFF || data[at + 1] < 0xE0 || data[at + 1] > 0xEF)
          return lumika::kNoExifDate;
        if (data[at + 1] == 0xE1 && has(at + 4, 6) &&
            std::memcmp(data + at + 4, "Exif\0\0", 6) == 0) {
          b = at + 10;
          found = true;
        } else {
          const uint32_t length = uint32_t{data[at + 2]} << 8 | data[at + 3];
          if (length < 2) return lumika::kNoExifDate;
          at += 2 + length;
        }
      }
      if (!found) return lumika::kNoExifDate;
    }
    if (!has(b, 8)) return lumika::kNoExifDate;
    little = data[b] == 'I' && data[b + 1] == 'I';
    std::string key = lumika::kNoExifDate;
    const uint64_t ifd = b + get(b + 4, 4);
    uint32_t n = get(ifd, 2);
    for (uint32_t i = 0; i < n && !failed; ++i) {
      uint64_t entry = ifd + 2 + 12 * uint64_t{i};
      uint32_t tag = get(entry, 2), count = get(entry + 4, 4), e = get(entry + 8, 4);
      if (failed || tag != 34665 || count != 1) continue;
      uint32_t m = get(b + e, 2);
      for (uint32_t j = 0; j < m && !failed; ++j) {
        uint64_t inner = b + e + 2 + 12 * uint64_t{j};
        uint32_t tag2 = get(inner, 2), o = get(inner + 8, 4);
        if (failed || tag2 != 36867) continue;
        if (!has(b + o, 19)) {
          failed = true;
          break;
        }
        const char* t = reinterpret_cast<const char*>(data + b + o);
        key = std::string(t, 4) + std::string(t + 5, 2) + std::string(t + 8, 2) +
              std::string(t + 11, 2) + std::string(t + 14, 2) + std::string(t + 17, 2);
      }
    }
    return failed ? lumika::kNoExifDate : key;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumika::MemoryReader reader(data, size);
  for (bool tiff : {false, true}) {
    const std::string key = lumika::exifDateKeyFromReader(reader, tiff);
    if (key != Plain{{data, size}}.key(tiff)) __builtin_trap();
  }
  return 0;
}
