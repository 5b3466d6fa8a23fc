#pragma once
// Desktop entries (".desktop" files): the programs the user can pick to open a photo with.
// Only what the open-with commands need is read: the name to show, the command line and
// whether the entry can start anything at all.
#include <string>

namespace lumika {

enum class DesktopEntryStatus {
  kOk,
  kMissing,         // no such file, or the entry says it was deleted (Hidden=true)
  kUnreadable,      // the file exists but cannot be read
  kNoEntryGroup,    // no "[Desktop Entry]" group: not a desktop entry
  kNotApplication,  // Type is not "Application" (a link or a folder entry)
  kNoExec,          // an application without a command line
};

struct DesktopEntry {
  DesktopEntryStatus status = DesktopEntryStatus::kMissing;
  std::string type;
  std::string name;    // Name
  std::string nameJa;  // Name[ja_JP], else Name[ja]
  std::string exec;    // Exec, escapes decoded
  bool noDisplay = false;
  bool hidden = false;

  bool launchable() const { return status == DesktopEntryStatus::kOk; }
  // The name a Japanese user is shown: the Japanese name when there is one.
  const std::string& displayName() const { return nameJa.empty() ? name : nameJa; }
};

// Reads the "[Desktop Entry]" group of a file. Files over 1 MiB are not read.
DesktopEntry readDesktopEntry(const std::string& path);

// The entry's own text, without reading a file (for tests and for readDesktopEntry).
DesktopEntry parseDesktopEntry(const std::string& text);

}  // namespace lumika
