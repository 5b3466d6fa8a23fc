#pragma once
// The settings that survive a restart, and their file "Lumika2-ini.dat" in the data folder:
// 54 lines of text, one value per line, known only by its line number. The settings in
// memory are the authority during a run; the file is rewritten whole after every change.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumika {

inline constexpr const char* kSettingsFileName = "Lumika2-ini.dat";
inline constexpr int kSettingsLineCount = 54;

// One field per line of the file; the comment gives the line. Byte lines are uint8_t, so a
// stored "300" becomes 44 as the old format has it. The initialisers are the first-run values,
// except the window position, configured folder 1 and the reserved value, which
// DefaultSettings computes.
struct AppSettings {
  int windowLeft = 0;                       // 1
  int windowTop = 0;                        // 2
  std::array<std::string, 3> folder;        // 3-5: configured folders 1-3, empty = not set
  uint8_t sortMode = 1;                     // 6: 1 name, 2 file date, 3 Exif date
  uint8_t displaySize = 3;                  // 7: 1 480, 2 640, 3 800, 8 1024, 4-7/9 custom
  int customWidth = 0;                      // 8
  int customHeight = 0;                     // 9
  std::string reservedValue;                // 10: at most 12 characters, carried unchanged
  std::array<std::string, 3> appPath;       // 11-13: open-with applications
                                            // 14-18: always written empty, never read
  uint8_t saveFormat = 1;                   // 19: 1 JPEG, 2 BMP
  uint8_t jpegQualityStep = 8;              // 20
  uint8_t saveExif = 1;                     // 21
  uint8_t saveUpperCaseExt = 0;             // 22
  std::array<std::string, 3> cameraName;    // 23-25: at most 30 characters each
  std::array<std::string, 3> cameraFolder;  // 26-28
  uint8_t transferLocked = 0;               // 29
  uint8_t transferMovies = 1;               // 30
  uint8_t transferDateFolders = 1;          // 31
  std::string lastPruneMonth = "000000";    // 32: YYYYMM, at most 6 characters
  int sharpness = 12;                       // 33
  int qualityMode = 0;                      // 34: 0 high quality, other fast
  int histogramMode = 0;                    // 35: 0 on click, other automatic
  int commentDisplay = 1;                   // 36
  int commentStyle = 1;                     // 37
  int reservedNumber = 0;                   // 38
  uint8_t saveComment = 1;                  // 39
  int stripDirection = 1;                   // 40: 1 left to right, -1 right to left
  int slideInterval = 5;                    // 41: 1, 5, 10, 30, 60 seconds; 0 custom
  int slideCustomInterval = 1;              // 42
  int slideRepeat = 0;                      // 43
  int slideNextFolder = 1;                  // 44
  int slideTransition = 2;                  // 45: 0 none, 1 star sand, 2 page wipe, 3 fade
  int starSandSpeed = 2;                    // 46
  int pageWipeDirection = 0;                // 47
  int pageWipeSpeed = 3;                    // 48
  int fadeMode = 0;                         // 49
  int fadeSpeed = 2;                        // 50
  uint8_t saveWholeZoom = 0;                // 51
  int colourEffect = 1;                     // 52: chrome
  uint8_t favoritesSortKey = 1;             // 53
  int favoritesSortOrder = 1;               // 54

  bool operator==(const AppSettings&) const = default;
};

// What the first-run defaults depend on: the screen, the main window's design size and the
// user's special folders (file system bytes).
struct SettingsDefaultsInput {
  int screenWidth = 0;
  int screenHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::string picturesDir;
  std::string documentsDir;
  std::string desktopDir;
  std::string homeDir;
};

// The first-run settings: the window centred on the screen, configured folder 1 the first
// existing folder of pictures, documents, desktop, else the home folder, and a new
// 12-character reserved value.
AppSettings DefaultSettings(const SettingsDefaultsInput& input);

struct SettingsLoadResult {
  bool fileRead = false;  // false: missing, unreadable or over 1 MiB; the settings unchanged
  std::string error;      // why the file could not be read
  std::vector<int> fallbackLines;  // lines (1-based) missing or not a number: kept as they were
};

// Converts the lines of a settings file into `s`, which holds the defaults on entry. Lines
// 14-18 are skipped. A line that is missing, or a number line that is not a decimal
// integer within int range, leaves its field as it was and is listed in the result.
std::vector<int> parseSettingsLines(const std::vector<std::string>& lines, AppSettings& s);

// Reads the settings file into `s` (see parseSettingsLines). A file that cannot be read
// leaves `s` as it was.
SettingsLoadResult LoadSettings(const std::filesystem::path& file, AppSettings& s);

// The 54 lines of the file, with lines 1 and 2 from `left` and `top`.
std::vector<std::string> settingsLines(const AppSettings& s, int left, int top);

// Writes the file with the stored window position (first run, before the window is shown).
bool SaveSettingsInitial(const std::filesystem::path& file, const AppSettings& s,
                         std::string* error = nullptr);

// Writes the file with the window's current position in lines 1 and 2. The file is replaced
// atomically; on failure it is left as it was and the reason is in *error.
bool SaveSettings(const std::filesystem::path& file, const AppSettings& s, int currentLeft,
                  int currentTop, std::string* error = nullptr);

// The roots of configured folders 1..3 at indices 1..3 ([0] unused), as the thumbnail cache and
// the favorites look them up by slot.
inline std::array<std::string, 4> configuredRoots(const AppSettings& s) {
  return {std::string(), s.folder[0], s.folder[1], s.folder[2]};
}

}  // namespace lumika
