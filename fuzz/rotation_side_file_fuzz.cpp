// Feeds arbitrary bytes as the side file of a cached thumbnail: reading its rotation must
// never crash, and writing the rotation read and reading it again must give it back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/thumbs/rotation_side_file.h"
#include "core/thumbs/thumbnail_cache.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("side-file-fuzz");
  const std::string path = scratch.write("P_0001_jpg.dat", data, size);
  const auto rotation = lumika::readSideFileRotation(path);
  if (!rotation) abort();  // the file is there
  const std::string saved = (scratch.path / "saved.dat").string();
  if (!lumika::writeSideFile(saved, *rotation, nullptr)) abort();
  if (lumika::readSideFileRotation(saved) != rotation) abort();
  return 0;
}
