// Feeds arbitrary bytes to the JPEG decoder, from memory and as a file: it must never crash,
// both readings must agree, and a failure must leave the bitmap empty with no memory taken for
// it. A file claiming a Huffman-coded picture its data cannot hold is refused before libjpeg or
// the bitmap takes memory, so the fuzzer's memory limit catches any decode that does not stop
// early.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/viewing/jpeg_decoder.h"
#include "scratch_folder.h"

namespace {

// Arithmetic-coded data has no lower bound by its size: a few bytes may rightly claim a
// picture larger than the fuzzer's memory. Inputs with such a frame header are left out.
bool largeArithmeticPicture(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 9 <= size; ++i) {
    if (data[i] != 0xFF || data[i + 1] < 0xC9 || data[i + 1] > 0xCF || data[i + 1] == 0xCC)
      continue;
    const uint64_t height = uint64_t{data[i + 5]} << 8 | data[i + 6];
    const uint64_t width = uint64_t{data[i + 7]} << 8 | data[i + 8];
    if (width * height > (1 << 22)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("jpeg-fuzz");
  if (largeArithmeticPicture(data, size)) return 0;
  const std::string path = (scratch.path / "input.jpg").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  lumika::Bitmap fromMemory;
  const bool memoryOk = lumika::decodeJpegMemory(data, size, fromMemory).ok();
  lumika::Bitmap fromFile(2, 2);
  const size_t capacityBefore = fromFile.capacity();
  const bool fileOk = lumika::decodeJpeg(path, fromFile).ok();
  if (memoryOk != fileOk) abort();
  if (!memoryOk) {
    if (!fromMemory.empty() || fromMemory.capacity() != 0) abort();
    if (!fromFile.empty() || fromFile.capacity() > capacityBefore) abort();
    return 0;
  }
  if (!fromFile.samePixels(fromMemory)) abort();
  return 0;
}
