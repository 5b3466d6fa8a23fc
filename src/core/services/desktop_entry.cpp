/*
 * Reads a desktop entry file of at most 1 MiB and parses it line by line. Only keys in the first
 * "[Desktop Entry]" group are taken, and their values are trimmed and unescaped. A status is then
 * derived in a fixed priority order.
 */
#include "core/services/desktop_entry.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <filesystem>

namespace lumika {

namespace {

std::string trim(const std::string& s) {
  // Carriage returns are trimmed too, so files with CRLF line ends parse the same.
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The escapes of a string value: \s \n \t \r \\. Anything else stays as written.
std::string unescape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the end is kept as written.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      // An unknown escape keeps both characters: "\x" stays "\x", while "a\sb" becomes "a b".
      default:
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

}  // namespace

DesktopEntry parseDesktopEntry(const std::string& text) {
  DesktopEntry e;
  std::istringstream in(text);
  std::string line;
  bool inEntryGroup = false;
  bool sawEntryGroup = false;
  std::string nameJaJp;
  while (std::getline(in, line)) {
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t[0] == '[') {
      // Only the first "[Desktop Entry]" counts; actions and other groups follow it.
      inEntryGroup = !sawEntryGroup && t == "[Desktop Entry]";
      sawEntryGroup = sawEntryGroup || inEntryGroup;
      continue;
    }
    if (!inEntryGroup) continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trim(t.substr(0, eq));
    const std::string value = unescape(trim(t.substr(eq + 1)));
    // A key given twice keeps its last value.
    if (key == "Type") e.type = value;
    else if (key == "Name") e.name = value;
    else if (key == "Name[ja_JP]") nameJaJp = value;
    else if (key == "Name[ja]") e.nameJa = value;
    else if (key == "Exec") e.exec = value;
    else if (key == "NoDisplay") e.noDisplay = value == "true";
    else if (key == "Hidden") e.hidden = value == "true";
  }
  // Name[ja_JP] wins over Name[ja] whichever comes first in the file.
  if (!nameJaJp.empty()) e.nameJa = nameJaJp;
  // Hidden is checked before Type, so a hidden non-application reports kMissing.
  if (!sawEntryGroup)
    e.status = DesktopEntryStatus::kNoEntryGroup;
  else if (e.hidden)
    e.status = DesktopEntryStatus::kMissing;
  else if (e.type != "Application")
    e.status = DesktopEntryStatus::kNotApplication;
  else if (e.exec.empty())
    e.status = DesktopEntryStatus::kNoExec;
  else
    e.status = DesktopEntryStatus::kOk;
  return e;
}

DesktopEntry readDesktopEntry(const std::string& path) {
  namespace fs = std::filesystem;
  DesktopEntry missing;
  std::error_code ec;
  // An empty path, a missing file or an error while checking all give the default kMissing status.
  if (path.empty() || !fs::exists(path, ec)) return missing;
  DesktopEntry unreadable;
  unreadable.status = DesktopEntryStatus::kUnreadable;
  const auto size = fs::file_size(path, ec);
  // Anything over 1,048,576 bytes, or a size that cannot be read, counts as unreadable.
  if (ec || size > (1u << 20)) return unreadable;
  std::ifstream file(path, std::ios::binary);
  if (!file) return unreadable;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return unreadable;
  return parseDesktopEntry(text.str());
}

}  // namespace lumika
