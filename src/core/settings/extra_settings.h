#pragma once
// Settings that the settings file of fixed lines has no place for, kept in a small second
// file beside it ("Lumika2-ext.dat"): one line a setting, CP932 text, CR LF.
//
//   1  photos start turned by their Exif Orientation: "1" on, anything else off
//   2  transfers take RAW, HEIF, other images and today's video too: "1" on, anything else off
#include <functional>
#include <string>

namespace lumika {

struct ExtraSettings {
  bool exifRotation = false;
  bool transferOtherKinds = false;
};

// The second file beside the settings file.
std::string extraSettingsPath(const std::string& settingsFile);

// A missing or unreadable file, or a line that is not there, gives the defaults.
ExtraSettings LoadExtraSettings(const std::string& path);

// Rewrites the file whole; false with the reason in *error.
bool SaveExtraSettings(const std::string& path, const ExtraSettings& settings, std::string* error);

// Changes one setting: the file is read as it is now (another window may have changed another
// setting since this one read it), changed and rewritten. False with the reason in *error.
bool UpdateExtraSettings(const std::string& path, const std::function<void(ExtraSettings&)>& change,
                         std::string* error);

}  // namespace lumika
