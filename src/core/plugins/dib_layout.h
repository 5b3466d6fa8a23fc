#pragma once
// A device-independent bitmap handed over by a plug-in, checked before a pixel is read: the
// header, the colour table and every row lie inside the blocks the plug-in gave.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/plugins/spi_abi.h"

namespace lumika {

struct DibLayout {
  int width = 0;
  int height = 0;        // rows, always positive
  bool topDown = false;  // the first row in memory is the top one
  int bitCount = 0;      // 1, 4, 8, 16, 24 or 32
  size_t stride = 0;     // bytes per row, a multiple of 4
  const uint8_t* bits = nullptr;
  // 1, 4 and 8 bits: the colour table; entries the plug-in did not give are black.
  std::array<SpiRgbQuad, 256> palette{};
  int colourCount = 0;
  // 16 and 32 bits: the red, green and blue masks (5-5-5 or 8-8-8 unless bit fields say else).
  std::array<uint32_t, 3> masks{};

  // Row y counted from the top.
  const uint8_t* row(int y) const {
    const size_t r = topDown ? static_cast<size_t>(y) : static_cast<size_t>(height - 1 - y);
    return bits + r * stride;
  }
};

// Checks a plug-in's BITMAPINFO block (infoSize bytes) and bits block (bitsSize bytes): header
// of at least 40 bytes, positive width, non-zero height, a bit count of 1/4/8/16/24/32,
// uncompressed or bit fields, at most 256 colours, the colour table inside the info block,
// width x height within the 900 Mpixel limit, and every row inside the bits block. A layout
// to read the pixels from, or nullopt with the reason.
std::optional<DibLayout> checkDib(const void* info, size_t infoSize, const void* bits,
                                  size_t bitsSize, std::string* why = nullptr);

}  // namespace lumika
