/*
 * Reads and writes the two-line extra settings file that sits beside the settings file.
 * UpdateExtraSettings reloads the file before changing one value, so a change another window made
 * to the other value survives.
 */
#include "core/settings/extra_settings.h"

#include "core/text/text_file.h"

namespace lumika {

std::string extraSettingsPath(const std::string& settingsFile) {
  const size_t slash = settingsFile.rfind('/');
  // Example: "/d/Lumika2-ini.dat" gives "/d/Lumika2-ext.dat"; a bare name gives just
  // "Lumika2-ext.dat".
  return (slash == std::string::npos ? std::string() : settingsFile.substr(0, slash + 1)) +
         "Lumika2-ext.dat";
}

ExtraSettings LoadExtraSettings(const std::string& path) {
  ExtraSettings s;
  const auto lines = readTextLines(path, nullptr, 1u << 16);
  // Only a line of exactly "1" turns a setting on.
  if (lines && !lines->empty()) s.exifRotation = (*lines)[0] == "1";
  if (lines && lines->size() >= 2) s.transferOtherKinds = (*lines)[1] == "1";
  return s;
}

bool SaveExtraSettings(const std::string& path, const ExtraSettings& s, std::string* error) {
  return writeTextLinesAtomic(path, {s.exifRotation ? "1" : "0", s.transferOtherKinds ? "1" : "0"},
                              error);
}

bool UpdateExtraSettings(const std::string& path, const std::function<void(ExtraSettings&)>& change,
                         std::string* error) {
  ExtraSettings s = LoadExtraSettings(path);
  change(s);
  return SaveExtraSettings(path, s, error);
}

}  // namespace lumika
