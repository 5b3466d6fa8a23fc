/*
 * Runs the application session. create sets up shell folders, data folders, settings, the
 * single-instance lock and the photo list, and queues any problems in pendingMessages instead of
 * showing them. openFirstFolder must follow create: it scans either the folder of the start path
 * or configured folder 1, picks the position, and marks the session activated so takeWelcomeDue
 * can report a first run once. closeQuery prunes the thumbnail cache at most once a month, saves
 * the settings and empties the temp folder. The two setters change a sort setting, save, rescan
 * and notify through onListChanged.
 */
#include "core/shell/main_session.h"

#include <filesystem>
#include <system_error>

#include "core/library/scan_folder.h"
#include "core/shell/shf_operation.h"
#include "core/thumbs/prune_cache.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string parentFolder(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string leafName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// True when folder is root or lies below it. Case is ignored like the rest of the folder
// matching; the match must end at a "/" so that /photos does not claim /photos2.
bool folderIsUnder(const std::string& folder, std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (root.empty() || folder.size() < root.size()) return false;
  if (!equalsIgnoringCase(folder.substr(0, root.size()), root)) return false;
  // Example: root "/photos" matches "/photos" and "/photos/a" but not "/photos2"; root "/" matches
  // any folder that starts with "/". An empty root never matches.
  return folder.size() == root.size() || folder[root.size()] == '/' || root == "/";
}

}  // namespace

MainSession::MainSession(Platform& platform, Prompter& prompter, const std::string& dataDir)
    : platform(platform), prompter(prompter), paths(DataPaths::under(dataDir)) {}

void MainSession::create(const StartupEnvironment& env) {
  startPath = env.startPath;
  today = env.today;

  folders = platform.shellFolders();
  // A missing desktop folder is replaced by HOME, or by "/" when HOME is unset or empty, so later
  // code gets a non-empty desktop path.
  if (folders.desktop.empty()) {
    pendingMessages.push_back(
        {"デスクトップのフォルダが見つかりませんでした。", "ホームフォルダを代わりに使います。"});
    const char* home = std::getenv("HOME");
    folders.desktop = home && *home ? home : "/";
  }
  if (folders.commonPrograms.empty()) folders.commonPrograms = folders.programs;

  for (const std::string& failed : createDataFolders(paths)) {
    pendingMessages.push_back({"データ用のフォルダを作成できませんでした。", failed,
                               "サムネイルの保存や書庫内の写真の表示が", "できない場合があります。"});
  }

  // The defaults also stand in for any line of an existing file that cannot be read.
  SettingsDefaultsInput input;
  input.screenWidth = env.screenWidth;
  input.screenHeight = env.screenHeight;
  input.windowWidth = env.designWidth;
  input.windowHeight = env.designHeight;
  input.picturesDir = folders.pictures;
  input.documentsDir = folders.documents;
  input.desktopDir = folders.desktop;
  settings = DefaultSettings(input);

  std::error_code ec;
  // An error from exists counts as no file, so the run is treated as a first run and a new
  // settings file is written.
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
    // Only a first run writes the file here; a loaded file is rewritten later by saveSettings.
    if (!SaveSettingsInitial(paths.settingsFile, settings, &error)) {
      pendingMessages.push_back(
          {"設定ファイルを保存できませんでした。", paths.settingsFile, error});
    }
  }

  ownsInstance = platform.tryAcquireInstanceLock();
  if (!ownsInstance) {
    // Another copy runs: open cascaded over it. Saved only when this copy saves.
    settings.windowLeft += kCascadeOffset;
    settings.windowTop += kCascadeOffset;
  }

  // The list starts empty at position 0. Each slot starts with its configured folder and position
  // 1.
  list.clear();
  list.position = 0;
  displayed = DisplayedPhoto{};
  for (int k = 1; k <= 3; ++k) {
    list.slotFolder[static_cast<size_t>(k)] = settings.folder[static_cast<size_t>(k - 1)];
    list.slotPosition[static_cast<size_t>(k)] = 1;
  }
  activatedOnce = false;
  appReady = true;
}

void MainSession::buildExtensions() { extensions = PhotoExtensions(); }

void MainSession::scanCurrentFolder() {
  ScanContext context{extensions, settings.sortMode, settings.stripDirection, prompter};
  context.displayed = &displayed;
  context.setBusyCursor = onBusy;
  for (int k = 1; k <= 3; ++k)
    context.slotRoots[static_cast<size_t>(k)] = settings.folder[static_cast<size_t>(k - 1)];
  scanFolder(list, context);
}

void MainSession::openFirstFolder() {
  activatedOnce = true;
  // The start path is cleared as it is used, so a second call scans configured folder 1 instead.
  if (!startPath.empty()) {
    const std::string path = startPath;
    startPath.clear();
    const std::string folder = parentFolder(path);
    list.currentFolder = folder;
    list.folderSlot = 0;
    for (int k = 1; k <= 3; ++k) {
      // The first configured folder that contains the start folder gives the slot; 0 means the
      // folder lies outside all three.
      if (folderIsUnder(folder, settings.folder[static_cast<size_t>(k - 1)])) {
        list.folderSlot = k;
        break;
      }
    }
    scanCurrentFolder();
    const std::string name = leafName(path);
    int found = 0;
    for (int i = 1; i <= list.count() && !found; ++i)
      if (equalsIgnoringCase(list.entry(i).name, name)) found = i;
    if (!found) {
      auto dot = name.find_last_of('.');
      if (dot != std::string::npos) {
        std::string ext = name.substr(dot + 1);
        for (char& c : ext) c = asciiLower(c);
        // Example: when "IMG_1.JPG" is not in the list, "IMG_1_jpg.lmk" is looked for instead.
        const std::string lmk = name.substr(0, dot) + "_" + ext + ".lmk";
        for (int i = 1; i <= list.count() && !found; ++i)
          if (equalsIgnoringCase(list.entry(i).name, lmk)) found = i;
      }
    }
    // A name that is not found puts the position one past the last entry.
    list.position = found ? found : list.count() + 1;
    if (list.folderSlot > 0) {
      list.slotFolder[static_cast<size_t>(list.folderSlot)] = list.currentFolder;
      list.slotPosition[static_cast<size_t>(list.folderSlot)] = list.position;
    }
  } else {
    list.folderSlot = 1;
    std::string& root = settings.folder[0];
    list.currentFolder = root;
    // A configured folder that no longer exists is cleared in the settings, in slot 1 and as the
    // current folder before the scan.
    if (!root.empty() && !isDirectory(root)) {
      prompter.ShowMessageLines({"設定されているフォルダが見つかりませんでした。",
                                 "このフォルダの設定を解除しました。"});
      root.clear();
      list.slotFolder[1].clear();
      list.currentFolder.clear();
    }
    scanCurrentFolder();
    // Example: a remembered position 7 with 4 photos gives 4; an empty list gives 0 and stays 0.
    list.position = std::min(list.slotPosition[1], list.count());
    if (list.count() > 0 && list.position < 1) list.position = 1;
    list.slotPosition[1] = list.position;
  }
  if (onListChanged) onListChanged();
}

bool MainSession::takeWelcomeDue() {
  // True at most once, only after openFirstFolder on a first run; the flag is cleared here.
  if (!activatedOnce || !firstRun) return false;
  firstRun = false;
  return true;
}

bool MainSession::saveSettings(WindowPos currentPos) {
  // The stored position is updated as well, so the settings in memory match what is written.
  settings.windowLeft = currentPos.left;
  settings.windowTop = currentPos.top;
  std::string error;
  if (SaveSettings(paths.settingsFile, settings, currentPos.left, currentPos.top, &error))
    return true;
  prompter.ShowMessageLines({"設定ファイルを保存できませんでした。", paths.settingsFile, error});
  return false;
}

bool MainSession::closeQuery(WindowPos currentPos) {
  // appReady stops a second close: after the first call, closeQuery returns false until create
  // runs again.
  if (!appReady) return false;
  appReady = false;
  if (onBusy) onBusy(true);

  const std::string key = monthKey(today);
  // Pruning runs only when today's YYYYMM sorts after the stored month. The new month is stored
  // before the save below, so the file records it.
  if (pruningDue(key, settings.lastPruneMonth)) {
    pruneThumbnailCache(paths.thumbDir, settings.folder, &platform);
    settings.lastPruneMonth = key;
  }
  saveSettings(currentPos);
  // The temp folder is emptied only when tryAcquireInstanceLock returns true at this moment.
  if (platform.tryAcquireInstanceLock()) emptyTempFolder();
  if (onBusy) onBusy(false);
  return true;
}

void MainSession::emptyTempFolder() {
  std::error_code ec;
  std::vector<std::string> entries;
  // An error ends the walk without a message. Entries are collected first and deleted afterwards,
  // so the directory is not changed while it is being iterated.
  for (fs::directory_iterator it(paths.tempDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries stay
    std::error_code typeEc;
    // symlink_status judges a link by itself, not by its target.
    auto status = it->symlink_status(typeEc);
    if (typeEc || !(fs::is_regular_file(status) || fs::is_directory(status) ||
                    fs::is_symlink(status)))
      continue;  // sockets, fifos and devices stay
    entries.push_back(it->path().string());
  }
  TShfOperation op(&platform);
  op.OperationF = foDELETE;
  op.Options.ALLOWUNDO = false;
  // Each entry gets its own Execute, so one failure or exception does not stop the remaining
  // deletions.
  for (const std::string& entry : entries) {
    op.FromFFList = {entry};
    try {
      op.Execute();  // a file that cannot be deleted stays
    } catch (const std::exception&) {
    }
  }
}

void MainSession::setSortMode(int mode, WindowPos currentPos) {
  // The mode is narrowed to the byte field's type. The list is then rescanned in the new order and
  // the old position is applied again through setPosition.
  settings.sortMode = static_cast<decltype(settings.sortMode)>(mode);
  saveSettings(currentPos);
  scanCurrentFolder();
  list.setPosition(list.position);
  if (onListChanged) onListChanged();
}

void MainSession::setStripDirection(int direction, WindowPos currentPos) {
  // Same order of steps as setSortMode: save, rescan, restore the position, notify.
  settings.stripDirection = direction;
  saveSettings(currentPos);
  scanCurrentFolder();
  list.setPosition(list.position);
  if (onListChanged) onListChanged();
}

}  // namespace lumika
