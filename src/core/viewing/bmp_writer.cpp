/*
 * Builds a whole 24-bit BMP file in a string: a zeroed buffer, little-endian header fields written
 * by put16 and put32, then the rows in reverse order.
 */
#include "core/viewing/bmp_writer.h"

#include <cstring>

namespace lumika {

namespace {

void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, v & 0xFFFF);
  put16(s, at + 2, v >> 16);
}

}  // namespace

std::string encodeBmp24(const Bitmap& bitmap) {
  const int w = bitmap.width(), h = bitmap.height();
  const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t imageBytes = rowBytes * static_cast<size_t>(h);
  // Zero fill leaves the row padding and every unset header field at 0, including compression
  // (uncompressed).
  std::string bytes(kBmpHeaderSize + imageBytes, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  put32(bytes, 10, kBmpHeaderSize);
  put32(bytes, 14, 40);
  put32(bytes, 18, static_cast<uint32_t>(w));
  // A positive height marks the file as bottom-up.
  put32(bytes, 22, static_cast<uint32_t>(h));
  put16(bytes, 26, 1);
  put16(bytes, 28, 24);
  put32(bytes, 34, static_cast<uint32_t>(imageBytes));
  put32(bytes, 38, 2835);  // 72 dots per inch
  put32(bytes, 42, 2835);
  for (int y = 0; y < h; ++y)
    std::memcpy(&bytes[kBmpHeaderSize + static_cast<size_t>(h - 1 - y) * rowBytes], bitmap.row(y),
                static_cast<size_t>(w) * 3);
  return bytes;
}

}  // namespace lumika
