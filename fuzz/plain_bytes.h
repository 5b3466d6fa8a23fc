#pragma once
// The plain way of reading the numbers of a TIFF structure, one byte at a time, that the
// fuzz targets check the readers against. A read outside the bytes sets failed.
#include <cstddef>
#include <cstdint>

struct PlainBytes {
  const uint8_t* data;
  size_t size;
  bool little = false;
  bool failed = false;

  bool has(uint64_t at, uint64_t n) const { return at <= size && n <= size - at; }
  uint32_t get(uint64_t at, int bytes) {
    if (!has(at, static_cast<uint64_t>(bytes))) {
      failed = true;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= little ? uint32_t{data[at + i]} << (8 * i)
                  : uint32_t{data[at + i]} << (8 * (bytes - 1 - i));
    return v;
  }
};
