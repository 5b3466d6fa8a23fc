// Feeds arbitrary bytes to the uncompressed-TIFF reader as a file, and checks its picture
// against a plain reading of the same rules that fetches every pixel's 3 bytes one by one.
// Pictures too large for the fuzzer's memory are checked only when they must fail: the reader
// has to find that out before it takes any memory for them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "core/viewing/tiff_reader.h"
#include "plain_bytes.h"
#include "scratch_folder.h"

namespace {

// Pictures above this are not built by the plain reading.
constexpr uint64_t kMaxFuzzPixels = 1 << 20;

struct Plain : PlainBytes {
  // nullopt: the reader must fail. large set: the picture is too large to be built here (it is
  // returned empty when the reading succeeds).
  std::optional<lumika::Bitmap> read(bool& large) {
    lumika::Bitmap b;
    little = has(0, 2) && data[0] == 'I' && data[1] == 'I';
    const uint64_t ifd = get(4, 4);
    const uint32_t n = get(ifd, 2);
    if (failed) return std::nullopt;
    uint32_t width = 0, height = 0;
    bool created = false;
    auto create = [&]() -> bool {
      created = true;
      if (width == 0 || height == 0) return false;
      if (uint64_t{width} * height > 900'000'000) return false;
      large = uint64_t{width} * height > kMaxFuzzPixels;
      if (large) return true;
      b.resize(static_cast<int>(width), static_cast<int>(height));
      b.fill({0, 0, 0});
      return true;
    };
    for (uint32_t k = 1; k <= n; ++k) {
      const uint64_t e = ifd + 2 + 12 * uint64_t{k - 1};
      if (!has(e, 12)) return std::nullopt;  // the file ends inside the entry
      const uint32_t tag = get(e, 2), type = get(e + 2, 2), count = get(e + 4, 4);
      const uint32_t value = type == 3 ? get(e + 8, 2) : get(e + 8, 4);
      if (failed) return std::nullopt;
      if (tag == 259 && value != 1) return std::nullopt;
      if (tag == 256 && !created) width = value;
      if (tag == 257 && !created) height = value;
      if (tag != 273) continue;
      if (!created && !create()) return std::nullopt;
      if (count == 0) return std::nullopt;
      const uint32_t rows = height / count;
      if (rows == 0) continue;
      for (uint32_t s = 1; s <= count; ++s) {
        uint64_t start;
        if (type == 3)
          start = count <= 2 ? get(e + 8 + 2 * (s - 1), 2)
                             : get(get(e + 8, 4) + 2 * uint64_t{s - 1}, 2);
        else
          start = count == 1 ? value : get(uint64_t{value} + 4 * uint64_t{s - 1}, 4);
        if (failed) return std::nullopt;
        for (uint32_t r = 0; r < rows; ++r) {
          if (large) {
            if (!has(start + uint64_t{r} * width * 3, uint64_t{width} * 3)) return std::nullopt;
            continue;
          }
          for (uint32_t x = 0; x < width; ++x) {
            const uint64_t at = start + (uint64_t{r} * width + x) * 3;
            if (!has(at, 3)) return std::nullopt;
            b.setPixel(static_cast<int>(x), static_cast<int>((s - 1) * rows + r),
                       {data[at], data[at + 1], data[at + 2]});
          }
        }
      }
    }
    if (!created && !create()) return std::nullopt;
    return b;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("tiff-fuzz");
  bool large = false;
  const std::optional<lumika::Bitmap> expected = Plain{{data, size}}.read(large);
  if (large && expected) return 0;  // a picture that must be built: too large here
  const std::string path = (scratch.path / "input.tif").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  lumika::Bitmap got(3, 3);
  const size_t capacityBefore = got.capacity();
  const bool ok = lumika::readUncompressedTiff(path, got).ok();
  if (ok != expected.has_value()) abort();
  if (ok && !got.samePixels(*expected)) abort();
  if (!ok && (!got.empty() || got.capacity() > capacityBefore)) abort();
  return 0;
}
