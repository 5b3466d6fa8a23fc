#pragma once
// The state the main window keeps for the whole run, and its start-up and shutdown
// sequences, free of any window code so that they can be driven and checked directly.
#include <functional>
#include <string>
#include <vector>

#include "core/base/hook.h"
#include "core/library/folder_tree.h"
#include "core/library/photo_extensions.h"
#include "core/library/photo_list.h"
#include "core/settings/app_settings.h"
#include "core/session/data_dir.h"
#include "core/services/file_lock.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"
#include "core/session/prune_month.h"
#include "core/session/window_placement.h"
#include "core/library/displayed_photo.h"
#include "core/thumbs/photo_navigator.h"

namespace lumika {

struct StartupEnvironment {
  std::string startPath;  // the first command-line argument, or empty
  int screenWidth = 0;
  int screenHeight = 0;
  int designWidth = 0;  // the main window's size before any layout
  int designHeight = 0;
  LocalDate today;
};

class MainSession {
 public:
  MainSession(Platform& platform, Prompter& prompter, const std::string& dataDir);

  // Start-up of the main window: data folders, settings (loaded, or defaults written at
  // once on a first run), the instance check with the cascade of a second copy, and the
  // empty photo list. Problems found here are kept in pendingMessages until the window is up.
  void create(const StartupEnvironment& env);

  // Builds the extension table once the plug-ins are loaded.
  void buildExtensions();

  // The first activation: the photo of the start path (openPhotoPath), else configured
  // folder 1 (activateSlot).
  void openFirstFolder();

  // True exactly once on a first run, after the first activation: the welcome message is due.
  bool takeWelcomeDue();

  // The close request. Returns false when the close is refused (the program is busy).
  // Otherwise checks the monthly pruning, saves the settings with the window's position and
  // empties Temp when this copy owns the data folder.
  bool closeQuery(WindowPos currentPos);

  // Writes the settings with the window's current position; a failure is reported to the
  // user and the program goes on.
  bool saveSettings(WindowPos currentPos);

  // Sort mode (1 name, 2 file date, 3 Exif date) and strip direction (1, -1) commands: store,
  // save, rescan and keep the new position for the configured folder.
  void setSortMode(int mode, WindowPos currentPos);
  void setStripDirection(int direction, WindowPos currentPos);
  void toggleStripDirection(WindowPos currentPos) {
    setStripDirection(settings.stripDirection == 1 ? -1 : 1, currentPos);
  }

  // Rescans the current folder with the current sort.
  void scanCurrentFolder();

  // Empties Temp: every entry but hidden ones, files and folders alike.
  void emptyTempFolder();

  // True when this copy owns the data folder: it holds the lock on a file inside the folder
  // (kept until the copy ends; a copy that asks after the owner has ended gets it). Copies
  // on one data folder agree on it whatever their runtime folders are.
  bool takeDataFolder();

  Platform& platform;
  Prompter& prompter;
  DataPaths paths;
  FileLock dataFolderLock;
  ShellFolders folders;
  AppSettings settings;
  PhotoList list;
  PhotoExtensions extensions;
  // The program's plug-in manager (SPIs1), loaded before the windows are made; null when the
  // session runs without plug-ins.
  const TSPIs* plugins = nullptr;
  DisplayedPhoto displayed;
  // 0 one photo, 1 two photos, 2 two reversed, 3 four; not saved, one photo at start.
  int panoramaMode = 0;
  // The configured folders, the folder tree and the commands that choose the folder.
  FolderTree tree;
  // Next, previous, the strip's scrolls: the position's moves, for every window.
  PhotoNavigator navigator;

  std::string startPath;
  LocalDate today;
  bool firstRun = false;
  bool activatedOnce = false;
  bool appReady = true;
  bool ownsInstance = false;
  std::vector<MessageLines> pendingMessages;

  // After a scan that the strips must show.
  Hook<> listChanged;
  // Busy cursor around long work: true as it starts, false as it ends.
  Hook<bool> busy;
  // Every scan hands the folder to watch to the change watcher.
  Hook<const std::string&> folderToWatch;

 private:
  std::string lastSaveError_;  // the last failed save's error, told once
};

}  // namespace lumika
