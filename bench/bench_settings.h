#pragma once
// The settings a benchmark starts the real window with.
#include <filesystem>

#include "core/settings/app_settings.h"

// Configured folder 1 (none when empty) and the window at the screen's top-left corner.
inline lumika::AppSettings benchSettings(const std::filesystem::path& folder = {}) {
  lumika::AppSettings settings;
  if (!folder.empty()) settings.folder[0] = folder.string();
  settings.windowLeft = 0;
  settings.windowTop = 0;
  return settings;
}

// Makes `data` afresh (anything there before is removed) holding only the settings file.
inline bool writeFreshDataFolder(const std::filesystem::path& data,
                                 const lumika::AppSettings& settings) {
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(data, ec);
  return lumika::SaveSettingsInitial((data / lumika::kSettingsFileName).string(), settings,
                                     nullptr);
}
