#pragma once
// Handing the displayed photo to other programs: one of the three applications the user
// registered (desktop entries, settings lines 11-13), the desktop's default application for
// the file, or a second copy of the viewer in a new window. Photos that another program
// cannot open are caught first: a Lumika-format file is replaced by its source photo after
// asking, and a photo inside an archive (or moved away) is refused.
#include <functional>
#include <string>

namespace lumika {

class Platform;
class Prompter;
struct AppSettings;
struct DisplayedPhoto;

// The caption of application k (1..3) in both menus: the entry's name, or
// "（アプリケーションk）" (full-width digit) when none is set.
std::string appMenuCaption(int k, const std::string& entryPath);
// The text of the settings dialog's edit: the entry's name, or "（未設定）".
std::string appEditCaption(const std::string& entryPath);
// The name of an entry: its (Japanese) Name, else its file name without the extension.
std::string appCaption(const std::string& entryPath);

// The file name another program may open for the photo at path (folder + "/" + name), or
// empty when there is none; asks or tells the user on the way.
std::string ResolveOpenablePhoto(Prompter& prompter, const std::string& path);

struct OpenWithContext {
  Prompter& prompter;
  Platform& platform;
  AppSettings& settings;
  const DisplayedPhoto& displayed;
  bool panorama = false;
  std::function<void()> editApps;      // runs the settings dialog (it saves what it changes)
  std::function<void()> saveSettings;  // writes the settings file now
};

void OpenWithApp(OpenWithContext& c, int k);
void OpenWithShell(OpenWithContext& c);
void OpenNewWindow(OpenWithContext& c);

}  // namespace lumika
