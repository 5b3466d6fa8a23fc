/*
 * Converts between AppSettings and the lines of the settings file. One ordered table,
 * forEachSettingsLine, pairs each field with its line number and length limit. parseSettingsLines
 * walks that table to fill fields from text, and settingsLines walks it to write them back with
 * the window position supplied by the caller. LoadSettings and SaveSettings wrap these with the
 * text-file reader and the atomic writer. DefaultSettings builds the first-run values, which
 * loading then overwrites line by line.
 */
#include "core/settings/app_settings.h"

#include <charconv>
#include <random>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "core/text/cp932.h"
#include "core/base/posix_file.h"
#include "core/text/text_file.h"

namespace lumika {

namespace {

// A settings file is a few kilobytes; anything much larger is not one.
constexpr size_t kMaxSettingsFileBytes = 1u << 20;

// Calls f(line, field, maxChars) for every line that holds a field, in file order; maxChars
// is the length limit of a text line (0 = none). Load and save both go through this list, so
// the two can never disagree about which field sits on which line.
template <class Settings, class F>
void forEachSettingsLine(Settings& s, F&& f) {
  f(1, s.windowLeft, 0);
  f(2, s.windowTop, 0);
  for (int k = 0; k < 3; ++k) f(3 + k, s.folder[k], 0);
  f(6, s.sortMode, 0);
  f(7, s.displaySize, 0);
  f(8, s.customWidth, 0);
  f(9, s.customHeight, 0);
  f(10, s.reservedValue, 12);
  for (int k = 0; k < 3; ++k) f(11 + k, s.appPath[k], 0);
  f(19, s.saveFormat, 0);
  f(20, s.jpegQualityStep, 0);
  f(21, s.saveExif, 0);
  f(22, s.saveUpperCaseExt, 0);
  for (int k = 0; k < 3; ++k) f(23 + k, s.cameraName[k], 30);
  for (int k = 0; k < 3; ++k) f(26 + k, s.cameraFolder[k], 0);
  f(29, s.transferLocked, 0);
  f(30, s.transferMovies, 0);
  f(31, s.transferDateFolders, 0);
  f(32, s.lastPruneMonth, 6);
  f(33, s.sharpness, 0);
  f(34, s.qualityMode, 0);
  f(35, s.histogramMode, 0);
  f(36, s.commentDisplay, 0);
  f(37, s.commentStyle, 0);
  f(38, s.reservedNumber, 0);
  f(39, s.saveComment, 0);
  f(40, s.stripDirection, 0);
  f(41, s.slideInterval, 0);
  f(42, s.slideCustomInterval, 0);
  f(43, s.slideRepeat, 0);
  f(44, s.slideNextFolder, 0);
  f(45, s.slideTransition, 0);
  f(46, s.starSandSpeed, 0);
  f(47, s.pageWipeDirection, 0);
  f(48, s.pageWipeSpeed, 0);
  f(49, s.fadeMode, 0);
  f(50, s.fadeSpeed, 0);
  f(51, s.saveWholeZoom, 0);
  f(52, s.colourEffect, 0);
  f(53, s.favoritesSortKey, 0);
  f(54, s.favoritesSortOrder, 0);
}

// A decimal integer with an optional sign; blanks around it are allowed.
std::optional<int> parseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Requiring a digit after the sign rejects "--5" and "- 5", which would otherwise reach
  // from_chars with a second sign or a blank.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long long value = 0;
  // Parsing into long long lets a value past int range be read and then refused by the range check
  // below. Example: "3000000000" parses here and is rejected there.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::string makeReservedValue() {
  static constexpr std::string_view kChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Each call makes a new generator seeded from random_device.
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<size_t> pick(0, kChars.size() - 1);
  std::string value;
  for (int i = 0; i < 12; ++i) value += kChars[pick(random)];
  return value;
}

}  // namespace

AppSettings DefaultSettings(const SettingsDefaultsInput& in) {
  AppSettings s;
  // Example: a 1920x1080 screen and a 640x480 window give left 960-320 = 640 and top 528-240 =
  // 288.
  s.windowLeft = in.screenWidth / 2 - (in.windowWidth + 1) / 2;
  s.windowTop = (in.screenHeight - 24) / 2 - (in.windowHeight + 1) / 2;
  // A home without these folders still gets a folder that exists: the home itself.
  s.folder[0] = in.homeDir;
  // The order of this list sets the preference: the first of pictures, documents and desktop that
  // is a directory wins.
  for (const std::string* dir : {&in.picturesDir, &in.documentsDir, &in.desktopDir}) {
    if (isDirectory(*dir)) {
      s.folder[0] = *dir;
      break;
    }
  }
  s.reservedValue = makeReservedValue();
  return s;
}

std::vector<int> parseSettingsLines(const std::vector<std::string>& lines, AppSettings& s) {
  std::vector<int> fallback;
  forEachSettingsLine(s, [&](int line, auto& field, size_t maxChars) {
    // A file shorter than this line leaves the field at its default and reports the line.
    if (static_cast<size_t>(line) > lines.size()) {
      fallback.push_back(line);
      return;
    }
    const std::string& text = lines[line - 1];
    using Field = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>) {
      // A text field takes the whole line, cut to maxChars characters by utf8Left when a limit is
      // set. A text field is therefore never reported as a fallback.
      field = maxChars ? utf8Left(text, maxChars) : text;
    } else if (auto value = parseDecimal(text)) {
      field = static_cast<Field>(*value);  // a byte line keeps the low 8 bits
    } else {
      fallback.push_back(line);
    }
  });
  return fallback;
}

SettingsLoadResult LoadSettings(const std::filesystem::path& file, AppSettings& s) {
  SettingsLoadResult result;
  auto lines = readTextLines(file, &result.error, kMaxSettingsFileBytes);
  // On a read failure fileRead stays false and s is untouched, so the caller keeps the defaults.
  if (!lines) return result;
  result.fileRead = true;
  result.fallbackLines = parseSettingsLines(*lines, s);
  return result;
}

std::vector<std::string> settingsLines(const AppSettings& s, int left, int top) {
  std::vector<std::string> lines(kSettingsLineCount);
  forEachSettingsLine(s, [&](int line, const auto& field, size_t) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>)
      lines[line - 1] = field;
    else
      lines[line - 1] = std::to_string(static_cast<int>(field));
  });
  // The position passed in replaces the stored one, so the file records where the window is at the
  // moment of saving, even if s.windowLeft and s.windowTop differ.
  lines[0] = std::to_string(left);
  lines[1] = std::to_string(top);
  return lines;
}

bool SaveSettingsInitial(const std::filesystem::path& file, const AppSettings& s,
                         std::string* error) {
  return SaveSettings(file, s, s.windowLeft, s.windowTop, error);
}

bool SaveSettings(const std::filesystem::path& file, const AppSettings& s, int currentLeft,
                  int currentTop, std::string* error) {
  return writeTextLinesAtomic(file, settingsLines(s, currentLeft, currentTop), error);
}

}  // namespace lumika
