/*
 * Checks a plug-in's bitmap info and pixel blocks and turns them into a DibLayout that callers
 * read rows from. The header is copied out first. Then the dimensions, bit count and compression
 * are checked, the masks and colour table are located in the info block, and the row stride is
 * checked against the bits block. Any failed check returns nullopt and, when why is given, a fixed
 * reason text.
 */
#include "core/plugins/dib_layout.h"

#include <cstring>

namespace lumika {

namespace {

constexpr int64_t kMaxPixels = 900'000'000;

// Stores the reason only when the caller asked for one; every refusal goes through here.
std::optional<DibLayout> refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<DibLayout> checkDib(const void* info, size_t infoSize, const void* bits,
                                  size_t bitsSize, std::string* why) {
  if (!info || !bits) return refuse(why, "a handle is empty");
  SpiBitmapInfoHeader h;
  if (infoSize < sizeof h) return refuse(why, "the info block is shorter than its header");
  std::memcpy(&h, info, sizeof h);
  if (h.biSize < sizeof h || h.biSize > infoSize) return refuse(why, "bad header size");
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
    return refuse(why, "bad width or height");
  const int64_t width = h.biWidth;
  const int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  // Both factors are at most 2^31, so the product cannot overflow int64.
  if (width * height > kMaxPixels) return refuse(why, "picture too large");

  DibLayout d;
  d.width = static_cast<int>(width);
  d.height = static_cast<int>(height);
  d.topDown = h.biHeight < 0;
  d.bitCount = h.biBitCount;
  switch (d.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return refuse(why, "unsupported bit count");
  }
  const bool bitfields = h.biCompression == kSpiBiBitfields;
  if (h.biCompression != kSpiBiRgb && !(bitfields && (d.bitCount == 16 || d.bitCount == 32)))
    return refuse(why, "unsupported compression");

  // The colour count as the bitmap reckons it: biClrUsed, else a full table for 1-8 bits.
  uint32_t colours = h.biClrUsed;
  // For example, 4 bits with biClrUsed 0 gives a table of 16 entries.
  if (colours == 0 && d.bitCount <= 8) colours = 1u << d.bitCount;
  if (colours > 256) return refuse(why, "more than 256 colours");

  const auto* infoBytes = static_cast<const uint8_t*>(info);
  size_t tableAt = h.biSize;
  if (bitfields) {
    // The masks follow a 40-byte header; later headers carry them inside.
    if (h.biSize == sizeof h) tableAt += 12;
    // The masks are always read right after the 40-byte struct, whatever biSize says.
    if (sizeof h + 12 > infoSize) return refuse(why, "the bit-field masks are missing");
    std::memcpy(d.masks.data(), infoBytes + sizeof h, 12);
    for (uint32_t m : d.masks)
      if (m == 0) return refuse(why, "an empty bit-field mask");
  } else if (d.bitCount == 16) {
    d.masks = {0x7C00, 0x03E0, 0x001F};
  } else if (d.bitCount == 32) {
    d.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  }
  if (tableAt + 4 * static_cast<size_t>(colours) > infoSize)
    return refuse(why, "the colour table is outside the info block");
  if (d.bitCount <= 8) {
    d.colourCount = static_cast<int>(colours);
    std::memcpy(d.palette.data(), infoBytes + tableAt, 4 * static_cast<size_t>(colours));
  }

  // Rows are padded to 32 bits: 24 bits at width 3 gives (72+31)/32*4 = 12 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(d.bitCount) * width + 31) / 32) * 4;
  if (stride * static_cast<uint64_t>(height) > bitsSize)
    return refuse(why, "the pixels are outside the bits block");
  d.stride = static_cast<size_t>(stride);
  d.bits = static_cast<const uint8_t*>(bits);
  return d;
}

}  // namespace lumika
