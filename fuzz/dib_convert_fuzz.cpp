// Feeds arbitrary BITMAPINFO and bits blocks (as a plug-in might hand them over) to the check
// and the conversion: nothing may be read outside the blocks, and whatever the check accepts
// must convert to a picture of its size.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/plugins/dib_layout.h"
#include "core/viewing/dib_to_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes say how long the info block is; the rest is the bits block. Each is
  // copied into a block of exactly its size, so the address sanitizer sees any overread.
  if (size < 2) return 0;
  const size_t infoSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const size_t bitsSize = size - 2 - infoSize;
  auto* info = static_cast<uint8_t*>(std::malloc(infoSize ? infoSize : 1));
  auto* bits = static_cast<uint8_t*>(std::malloc(bitsSize ? bitsSize : 1));
  std::memcpy(info, data + 2, infoSize);
  std::memcpy(bits, data + 2 + infoSize, bitsSize);
  if (const auto layout = lumika::checkDib(info, infoSize, bits, bitsSize)) {
    // Pictures of millions of pixels from a few bytes are refused by the check already; keep
    // the ones that pass cheap for the fuzzer all the same.
    if (int64_t{layout->width} * layout->height <= (1 << 22)) {
      lumika::Bitmap out;
      if (!lumika::dibToBitmap(*layout, out) || out.width() != layout->width ||
          out.height() != layout->height)
        abort();
    }
  }
  std::free(info);
  std::free(bits);
  return 0;
}
