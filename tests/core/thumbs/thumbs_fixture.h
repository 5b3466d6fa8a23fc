#pragma once
// Photo files for the thumbnail tests: JPEGs from the JPEG fixture, TIFFs built byte by byte,
// BMPs written by Qt.
#include <QImage>
#include <functional>
#include <string>

#include "core/viewing/bitmap.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace lumika::test {

// A colour that differs at every pixel of a small picture.
inline Rgb tiffColour(int x, int y) {
  return {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3),
          static_cast<uint8_t>((x ^ y) & 0xFF)};
}

// A little-endian chunky RGB TIFF: width, height, compression, and `strips` strips of
// height div strips rows each, written one after another.
inline std::string tiffFile(int width, int height, int strips = 1, int compression = 1,
                            const std::function<Rgb(int, int)>& colour = tiffColour) {
  std::string b = "II*";
  b += '\0';
  const auto u16 = [&](uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  };
  const auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  u32(8);
  const int entries = 4;
  const uint32_t offsetsAt = 8 + 2 + 12 * entries + 4;
  const uint32_t dataAt = offsetsAt + 4 * strips;
  const int rowsPerStrip = height / strips;
  u16(entries);
  u16(256), u16(4), u32(1), u32(static_cast<uint32_t>(width));
  u16(257), u16(4), u32(1), u32(static_cast<uint32_t>(height));
  u16(259), u16(3), u32(1), u32(static_cast<uint32_t>(compression));
  u16(273), u16(4), u32(static_cast<uint32_t>(strips)), u32(strips == 1 ? dataAt : offsetsAt);
  u32(0);
  for (int s = 0; s < strips; ++s)
    u32(dataAt + static_cast<uint32_t>(s * rowsPerStrip * width * 3));
  for (int y = 0; y < strips * rowsPerStrip; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      b += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    }
  return b;
}

// A BMP file of the picture, written by Qt.
inline void writeBmp(const std::string& path, const Bitmap& picture) {
  picture.view().save(QString::fromStdString(path), "BMP");
}

inline Bitmap filled(int w, int h, Rgb c) {
  Bitmap b(w, h);
  b.fill(c);
  return b;
}

// A picture with its left half in one colour and its right half in another.
inline Bitmap halves(int w, int h, Rgb left, Rgb right) {
  Bitmap b(w, h);
  b.fill(left);
  b.fillRect(w / 2, 0, w - w / 2, h, right);
  return b;
}

}  // namespace lumika::test
