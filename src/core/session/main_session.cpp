/*
 * Holds the main window's session state. The constructor wires the folder tree and the navigator
 * to callbacks into this object, create runs the start-up sequence and closeQuery the shutdown
 * sequence. create must run before openFirstFolder and the commands, because it fills the shell
 * folders, settings, start path and list slots. Rescans go through scanCurrentFolder, which
 * reports through the busy, folderToWatch and listChanged hooks; a settings change saves at once.
 * Ownership of the shared data folder, settled by a file lock or else the instance lock, decides
 * which copy clears stale saves and empties Temp.
 */
#include "core/session/main_session.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/library/folder_path.h"
#include "core/library/scan_folder.h"
#include "core/services/shf_operation.h"
#include "core/text/text_file.h"
#include "core/thumbs/prune_cache.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// Copies of other users that share the data folder can still take the lock, read-only.
FileLock::Options dataLockOptions() {
  FileLock::Options options;
  // Owner read-write, everyone else read-only.
  options.mode = 0644;
  return options;
}

MessageLines dataFolderMessage(const DataFolderProblem& problem) {
  // A Temp problem costs the viewing of archive photos; a problem anywhere else costs thumbnail
  // caching.
  const bool temp = problem.area == DataFolderProblem::kTemp;
  const std::string consequence = temp ? "書庫（ZIPファイル）内の写真は表示できません。"
                                       : "サムネイルはキャッシュに保存されません。";
  if (problem.kind == DataFolderProblem::kNotCreated)
    return {"データ用のフォルダを作成できませんでした。", problem.place, consequence};
  // Any kind other than kNotCreated is reported as something that is not a folder standing in the
  // folder's place.
  return {"データ用のフォルダの場所に、フォルダ以外のもの",
          "（リンクやファイル）があるため使えません。", problem.place, consequence};
}

}  // namespace

MainSession::MainSession(Platform& platform, Prompter& prompter, const std::string& dataDir)
    : platform(platform),
      prompter(prompter),
      paths(DataPaths::under(dataDir)),
      dataFolderLock(paths.dataLockFile, dataLockOptions()),
      tree(list, settings, displayed, prompter, platform),
      navigator(list, displayed, [this] { return settings.stripDirection; },
                [this] { return panoramaMode; }) {
  // The tree calls back into the session for rescans, saves and whether start-up has finished; the
  // lambdas capture this, which is valid because the tree is a member.
  tree.scanFolder = [this] { scanCurrentFolder(); };
  // Saves the position already stored in the settings, not the window's live position.
  tree.saveSettings = [this] { saveSettings({settings.windowLeft, settings.windowTop}); };
  tree.startupFinished = [this] { return activatedOnce; };
}

void MainSession::create(const StartupEnvironment& env) {
  // A photo named in a terminal may be given relative to the folder the program started in.
  std::error_code cwdError;
  // If the current folder cannot be read, cwdError is set and an empty base is passed on.
  startPath = folder_path::absoluteFrom(env.startPath, std::filesystem::current_path(cwdError).string());
  today = env.today;

  folders = platform.shellFolders();
  // A missing or empty HOME falls back to the root folder.
  if (folders.home.empty()) {
    const char* home = std::getenv("HOME");
    folders.home = home && *home ? home : "/";
  }
  if (folders.desktop.empty()) {
    pendingMessages.push_back(
        {"デスクトップのフォルダが見つかりませんでした。", "ホームフォルダを代わりに使います。"});
    folders.desktop = folders.home;
  }
  // The common programs folder falls back to the user's programs folder.
  if (folders.commonPrograms.empty()) folders.commonPrograms = folders.programs;

  for (const DataFolderProblem& problem : createDataFolders(paths))
    pendingMessages.push_back(dataFolderMessage(problem));

  // The copy that owns the data folder also removes what a save cut short by a kill left.
  if (takeDataFolder()) removeStaleSaveFiles(paths.settingsFile);

  // The defaults also stand in for any line of an existing file that cannot be read.
  SettingsDefaultsInput input;
  input.screenWidth = env.screenWidth;
  input.screenHeight = env.screenHeight;
  input.windowWidth = env.designWidth;
  input.windowHeight = env.designHeight;
  input.picturesDir = folders.pictures;
  input.documentsDir = folders.documents;
  input.desktopDir = folders.desktop;
  input.homeDir = folders.home;
  // The defaults are built first, and a load below overwrites only the lines it can read.
  settings = DefaultSettings(input);

  std::error_code ec;
  // An error from exists counts as no file, so defaults are then written as on a first run.
  firstRun = !fs::exists(paths.settingsFile, ec);
  if (!firstRun) {
    SettingsLoadResult result = LoadSettings(paths.settingsFile, settings);
    if (!result.fileRead) {
      pendingMessages.push_back({"設定ファイル「Lumika2-ini.dat」が読めなかったため、",
                                 "すべての設定を初期値にしました。"});
    } else if (!result.fallbackLines.empty()) {
      pendingMessages.push_back({"設定ファイル「Lumika2-ini.dat」の一部が読めなかったため、",
                                 "その項目を初期値にしました。"});
    }
  } else {
    std::string error;
    if (!SaveSettingsInitial(paths.settingsFile, settings, &error)) {
      pendingMessages.push_back(
          {"設定ファイルを保存できませんでした。", paths.settingsFile, error});
    }
  }

  // Checked after the settings load, so the cascade shifts the loaded window position.
  ownsInstance = platform.tryAcquireInstanceLock();
  if (!ownsInstance) {
    // Another copy runs: open cascaded over it. Saved only when this copy saves.
    settings.windowLeft += kCascadeOffset;
    settings.windowTop += kCascadeOffset;
  }

  list.clear();
  list.position = 0;
  displayed = DisplayedPhoto{};
  // Slots 1..3 take configured folders 0..2, each starting at position 1; slot 0 is not set here.
  for (int k = 1; k <= 3; ++k) {
    list.slotFolder[static_cast<size_t>(k)] = settings.folder[static_cast<size_t>(k - 1)];
    list.slotPosition[static_cast<size_t>(k)] = 1;
  }
  activatedOnce = false;
  appReady = true;
}

void MainSession::buildExtensions() { extensions = PhotoExtensions(plugins); }

void MainSession::scanCurrentFolder() {
  ScanContext context{extensions, settings.sortMode, settings.stripDirection, prompter};
  context.displayed = &displayed;
  context.setBusyCursor = [this](bool on) { busy(on); };
  context.watchFolder = [this](const std::string& folder) { folderToWatch(folder); };
  for (int k = 1; k <= 3; ++k)
    context.slotRoots[static_cast<size_t>(k)] = settings.folder[static_cast<size_t>(k - 1)];
  scanFolder(list, context);
}

void MainSession::openFirstFolder() {
  // Set before opening, so a save or a startupFinished query made while the folder opens sees
  // start-up as finished.
  activatedOnce = true;
  if (!startPath.empty()) {
    const std::string path = startPath;
    // Cleared before opening, so the start path is opened only once.
    startPath.clear();
    tree.openPhotoPath(path);
  } else {
    tree.activateSlot(1);
  }
  listChanged();
}

bool MainSession::takeWelcomeDue() {
  // Clearing firstRun makes every later call return false.
  if (!activatedOnce || !firstRun) return false;
  firstRun = false;
  return true;
}

bool MainSession::saveSettings(WindowPos currentPos) {
  settings.windowLeft = currentPos.left;
  settings.windowTop = currentPos.top;
  std::string error;
  // The position is stored in the settings before the write, so it is kept in memory even when the
  // write fails.
  if (SaveSettings(paths.settingsFile, settings, currentPos.left, currentPos.top, &error)) {
    lastSaveError_.clear();
    return true;
  }
  // Every change saves: the same failure is told once, not at every save.
  if (error != lastSaveError_)
    prompter.ShowMessageLines({"設定ファイルを保存できませんでした。", paths.settingsFile, error});
  // A success clears this value, so a later failure is reported again even if its text repeats.
  lastSaveError_ = error;
  return false;
}

bool MainSession::closeQuery(WindowPos currentPos) {
  // A close request while another close is running is refused; appReady stays false after a close
  // that goes ahead.
  if (!appReady) return false;
  appReady = false;
  busy(true);

  const std::string key = monthKey(today);
  // Pruning runs at most once per month key, and only when a thumbnail folder is set.
  if (!paths.thumbDir.empty() && pruningDue(key, settings.lastPruneMonth)) {
    pruneThumbnailCache(paths.thumbDir, settings.folder, &platform);
    settings.lastPruneMonth = key;
  }
  saveSettings(currentPos);
  // Only the owning copy empties Temp, so it does not clear files another running copy still uses.
  if (takeDataFolder()) emptyTempFolder();
  busy(false);
  return true;
}

bool MainSession::takeDataFolder() {
  // kUnavailable falls through to the instance-lock check after the switch.
  switch (dataFolderLock.tryAcquire()) {
    case FileLock::Result::kAcquired:
      return true;
    case FileLock::Result::kHeldElsewhere:
      return false;
    case FileLock::Result::kUnavailable:
      break;
  }
  // No lock file can be made in the data folder (read only): the first running copy owns it.
  return platform.tryAcquireInstanceLock();
}

void MainSession::emptyTempFolder() {
  // Only a real folder is emptied: never what a link in its place leads to.
  if (!isRealFolder(paths.tempDir)) return;
  std::error_code ec;
  std::vector<std::string> entries;
  // An error opening or walking the folder ends the listing and keeps what was gathered.
  for (fs::directory_iterator it(paths.tempDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries stay
    std::error_code typeEc;
    auto status = it->symlink_status(typeEc);
    if (typeEc ||
        !(fs::is_regular_file(status) || fs::is_directory(status) || fs::is_symlink(status)))
      continue;  // sockets, fifos and devices stay
    // symlink_status is used above, so a link is listed and deleted as the entry itself.
    entries.push_back(it->path().string());
  }
  // Deletion is without undo and runs one entry at a time, so an exception on one entry does not
  // stop the rest.
  TShfOperation op(&platform);
  op.OperationF = foDELETE;
  op.Options.ALLOWUNDO = false;
  for (const std::string& entry : entries) {
    op.FromFFList = {entry};
    try {
      op.Execute();  // a file that cannot be deleted stays
    } catch (const std::exception&) {
    }
  }
}

void MainSession::setSortMode(int mode, WindowPos currentPos) {
  settings.sortMode = static_cast<decltype(settings.sortMode)>(mode);
  saveSettings(currentPos);
  // The rescan rebuilds the list in the new order; setPosition then re-applies the position held
  // after the rescan before the strips are told.
  scanCurrentFolder();
  list.setPosition(list.position);
  listChanged();
}

void MainSession::setStripDirection(int direction, WindowPos currentPos) {
  // Any value other than -1 behaves as 1 elsewhere; the value is stored and saved as given.
  settings.stripDirection = direction;
  saveSettings(currentPos);
  scanCurrentFolder();
  list.setPosition(list.position);
  listChanged();
}

}  // namespace lumika
