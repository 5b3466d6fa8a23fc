// Feeds arbitrary bytes as a settings file: loading must never crash, the saved form must
// always be 54 lines, and saving what was loaded and loading it again must give the same
// settings.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings/app_settings.h"
#include "scratch_folder.h"
#include "core/text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumika;
  static const ScratchFolder scratch("settings-fuzz");
  const std::filesystem::path& folder = scratch.path;
  const auto input = folder / "input.dat";
  const auto saved = folder / "saved.dat";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  AppSettings loaded;
  SettingsLoadResult result = LoadSettings(input, loaded);
  if (!result.fileRead) abort();

  std::vector<std::string> lines = settingsLines(loaded, loaded.windowLeft, loaded.windowTop);
  if (lines.size() != static_cast<size_t>(kSettingsLineCount)) abort();
  for (int n = 14; n <= 18; ++n)
    if (!lines[n - 1].empty()) abort();

  if (!SaveSettings(saved, loaded, loaded.windowLeft, loaded.windowTop)) abort();
  AppSettings again;
  if (!LoadSettings(saved, again).fallbackLines.empty()) abort();
  if (!(again == loaded)) abort();
  return 0;
}
