// Feeds arbitrary bytes as a cached thumbnail. Reading must never crash; a file read is an
// 80x60 picture, and it is the picture the BMP reader makes of the file (the quick path for
// the program's own files must not read another one); any BMP of that size the reader takes
// is read. Writing what was read and reading it again gives the same pixels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/thumbs/cache_bmp.h"
#include "core/viewing/bmp_reader.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("cache-bmp-fuzz");
  const std::string path = scratch.write("P_0001_jpg.bmp", data, size);
  lumika::Bitmap thumb;
  const lumika::CacheRead read = lumika::readCacheBmp(path, thumb);
  if (read == lumika::CacheRead::kMissing) abort();

  // Pictures of millions of pixels from a few RLE bytes would only exhaust the fuzzer's memory:
  // the full reader is asked only about files that claim a thumbnail's size.
  const auto get32 = [&](size_t at) {
    return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                uint32_t{data[at + 3]} << 24);
  };
  // (Headers of other sizes than these are read as the old one with two 16-bit sizes.)
  const int32_t headerSize = size >= 26 ? get32(14) : 0;
  const bool os2 = headerSize != 40 && headerSize != 64 && headerSize != 108 && headerSize != 124;
  const bool claimsThumbSize =
      size >= 26 && (os2 ? data[18] == 80 && data[19] == 0 && data[20] == 60 && data[21] == 0
                         : get32(18) == 80 && (get32(22) == 60 || get32(22) == -60));
  lumika::Bitmap full;
  const bool fullOk = claimsThumbSize && lumika::readBmp(path, full).ok() &&
                      full.width() == 80 && full.height() == 60;
  if (read == lumika::CacheRead::kRead) {
    if (thumb.width() != 80 || thumb.height() != 60) abort();
    if (!fullOk || !full.samePixels(thumb)) abort();
    const std::string saved = (scratch.path / "saved.bmp").string();
    if (!lumika::writeCacheBmp(saved, thumb)) abort();
    lumika::Bitmap again;
    if (lumika::readCacheBmp(saved, again) != lumika::CacheRead::kRead || !again.samePixels(thumb))
      abort();
  } else if (fullOk) {
    abort();
  }
  return 0;
}
