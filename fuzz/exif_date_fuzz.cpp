// Feeds arbitrary bytes to the Exif date reader, as a JPEG and as a TIFF file.
#include <cstddef>
#include <cstdint>

#include "core/library/exif_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumika::MemoryReader reader(data, size);
  for (bool tiff : {false, true}) {
    const std::string key = lumika::exifDateKeyFromReader(reader, tiff);
    if (key.size() != 14) __builtin_trap();
  }
  return 0;
}
