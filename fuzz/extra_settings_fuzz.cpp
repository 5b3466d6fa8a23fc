// Feeds arbitrary bytes as the second settings file: loading must never crash, and saving what
// was loaded and loading it again must give the same settings.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings/extra_settings.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("extra-settings-fuzz");
  const std::string path = scratch.write("Lumika2-ext.dat", data, size);
  const lumika::ExtraSettings loaded = lumika::LoadExtraSettings(path);
  const std::string saved = (scratch.path / "saved.dat").string();
  if (!lumika::SaveExtraSettings(saved, loaded, nullptr)) abort();
  if (lumika::LoadExtraSettings(saved).exifRotation != loaded.exifRotation) abort();
  return 0;
}
