#include "core/viewing/dib_to_bitmap.h"

#include <bit>
#include <cstring>

#include "core/viewing/split_over_cores.h"

namespace lumika {

namespace {

// Where a colour mask sits and how its value is widened to 8 bits.
struct Channel {
  int shift = 0;
  int bits = 0;
  uint32_t mask = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (m == 0) return;  // no such channel: reads as 0
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift) > 8 ? 8 : std::popcount(m >> shift);
    // Bits of the mask beyond the top eight are dropped, keeping the most significant ones.
    shift += std::popcount(m >> shift) - bits;
  }
  uint8_t operator()(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift & ((1u << bits) - 1);
    // Widen by repeating the bits downwards: 5-bit 31 becomes 255, 0 stays 0.
    uint32_t out = v << (8 - bits);
    for (int filled = bits; filled < 8; filled *= 2) out |= out >> filled;
    return static_cast<uint8_t>(out);
  }
};

void indexedRow(const DibLayout& dib, const uint8_t* src, uint8_t* dst) {
  const int bpp = dib.bitCount;
  const int perByte = 8 / bpp;
  const unsigned mask = (1u << bpp) - 1;
  for (int x = 0; x < dib.width; ++x) {
    const int shift = 8 - bpp * (x % perByte + 1);
    const unsigned index = (src[x / perByte] >> shift) & mask;
    // Entries beyond the plug-in's colour count were left black in the layout's palette.
    const SpiRgbQuad& q = dib.palette[index];
    dst[3 * x] = q.rgbBlue;
    dst[3 * x + 1] = q.rgbGreen;
    dst[3 * x + 2] = q.rgbRed;
  }
}

}  // namespace

bool dibToBitmap(const DibLayout& dib, Bitmap& bitmap) {
  if (!bitmap.resize(dib.width, dib.height)) return false;
  const size_t rowBytes = static_cast<size_t>(dib.width) * 3;
  const Channel red(dib.masks[0]), green(dib.masks[1]), blue(dib.masks[2]);
  const bool plain32 =
      dib.masks[0] == 0x00FF0000 && dib.masks[1] == 0x0000FF00 && dib.masks[2] == 0x000000FF;
  // A photo's rows are copied on both cores: for a big picture the copy is a good part of the
  // time from the plug-in's picture to the view.
  splitOverCores(dib.height, static_cast<double>(dib.width) * dib.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* src = dib.row(y);
      uint8_t* dst = bitmap.row(y);
      switch (dib.bitCount) {
        case 24:
          std::memcpy(dst, src, rowBytes);
          break;
        case 32:
          if (plain32) {
            for (int x = 0; x < dib.width; ++x) {
              dst[3 * x] = src[4 * x];
              dst[3 * x + 1] = src[4 * x + 1];
              dst[3 * x + 2] = src[4 * x + 2];
            }
            break;
          }
          for (int x = 0; x < dib.width; ++x) {
            uint32_t p;
            std::memcpy(&p, src + 4 * x, 4);
            dst[3 * x] = blue(p);
            dst[3 * x + 1] = green(p);
            dst[3 * x + 2] = red(p);
          }
          break;
        case 16:
          for (int x = 0; x < dib.width; ++x) {
            const uint32_t p = src[2 * x] | (static_cast<uint32_t>(src[2 * x + 1]) << 8);
            dst[3 * x] = blue(p);
            dst[3 * x + 1] = green(p);
            dst[3 * x + 2] = red(p);
          }
          break;
        default:
          indexedRow(dib, src, dst);
          break;
      }
    }
  });
  return true;
}

}  // namespace lumika
