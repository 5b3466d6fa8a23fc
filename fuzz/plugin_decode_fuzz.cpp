// Feeds arbitrary files to the decode entry of one bundled plug-in, chosen by the first byte
// (0 PNG, 1 GIF, 2 WebP, 3 HEIF, 4 AVIF, 5 JPEG XL, 6 TIFF, 7 RAW), through the host: the
// plug-in may refuse the file but never crash, and whatever it hands back must pass the host's
// check.
// Run with LUMIKA_PROGRAM_DIR naming the folder of the built plug-ins (build-fuzz/Lumika2).
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "core/plugins/spi_errors.h"
#include "core/plugins/spis.h"
#include "scratch_folder.h"

namespace {

const char* const kExtensions[] = {"png", "gif", "webp", "heic", "avif", "jxl", "tif", "dng"};
constexpr int kPlugins = sizeof kExtensions / sizeof kExtensions[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("plugin-fuzz");
  static lumika::TSPIs* spis = [] {
    const char* dir = std::getenv("LUMIKA_PROGRAM_DIR");
    if (!dir) abort();
    auto* m = new lumika::TSPIs(lumika::SpiFolders{"", dir, dir});
    m->SearchPlugins("if*.spi");
    if (m->count() != kPlugins) abort();
    m->MacBinary = false;
    return m;
  }();
  if (size < 1) return 0;
  const int which = data[0] % kPlugins;
  const std::string path = (scratch.path / (std::string("input.") + kExtensions[which])).string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  // The manager asks the plug-in naming the extension first; the others then refuse files that
  // are not theirs by the header alone.
  try {
    lumika::SpiPicture picture = spis->LoadPicture(path);
    if (picture.layout.width <= 0 || picture.layout.height <= 0) abort();
  } catch (const lumika::EInvalidGraphic&) {
  }
  return 0;
}
