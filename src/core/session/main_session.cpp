#include "core/session/main_session.h"

#include <filesystem>
#include <system_error>

#include "core/library/scan_folder.h"
#include "core/services/shf_operation.h"
#include "core/thumbs/prune_cache.h"

namespace lumika {

namespace fs = std::filesystem;

MainSession::MainSession(Platform& platform, Prompter& prompter, const std::string& dataDir)
    : platform(platform),
      prompter(prompter),
      paths(DataPaths::under(dataDir)),
      tree(list, settings, displayed, prompter, platform) {
  tree.scanFolder = [this] { scanCurrentFolder(); };
  tree.saveSettings = [this] { saveSettings({settings.windowLeft, settings.windowTop}); };
  tree.startupFinished = [this] { return activatedOnce; };
}

void MainSession::create(const StartupEnvironment& env) {
  startPath = env.startPath;
  today = env.today;

  folders = platform.shellFolders();
  if (folders.desktop.empty()) {
    pendingMessages.push_back(
        {"デスクトップのフォルダが見つかりませんでした。", "ホームフォルダを代わりに使います。"});
    const char* home = std::getenv("HOME");
    folders.desktop = home && *home ? home : "/";
  }
  if (folders.commonPrograms.empty()) folders.commonPrograms = folders.programs;

  for (const std::string& failed : createDataFolders(paths)) {
    pendingMessages.push_back({"データ用のフォルダを作成できませんでした。", failed,
                               "サムネイルの保存や書庫内の写真の表示が",
                               "できない場合があります。"});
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

  ownsInstance = platform.tryAcquireInstanceLock();
  if (!ownsInstance) {
    // Another copy runs: open cascaded over it. Saved only when this copy saves.
    settings.windowLeft += kCascadeOffset;
    settings.windowTop += kCascadeOffset;
  }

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
  if (!startPath.empty()) {
    const std::string path = startPath;
    startPath.clear();
    tree.openPhotoPath(path);
  } else {
    tree.activateSlot(1);
  }
  if (onListChanged) onListChanged();
}

bool MainSession::takeWelcomeDue() {
  if (!activatedOnce || !firstRun) return false;
  firstRun = false;
  return true;
}

bool MainSession::saveSettings(WindowPos currentPos) {
  settings.windowLeft = currentPos.left;
  settings.windowTop = currentPos.top;
  std::string error;
  if (SaveSettings(paths.settingsFile, settings, currentPos.left, currentPos.top, &error))
    return true;
  prompter.ShowMessageLines({"設定ファイルを保存できませんでした。", paths.settingsFile, error});
  return false;
}

bool MainSession::closeQuery(WindowPos currentPos) {
  if (!appReady) return false;
  appReady = false;
  if (onBusy) onBusy(true);

  const std::string key = monthKey(today);
  if (pruningDue(key, settings.lastPruneMonth)) {
    pruneThumbnailCache(paths.thumbDir, settings.folder, &platform);
    settings.lastPruneMonth = key;
  }
  saveSettings(currentPos);
  if (platform.tryAcquireInstanceLock()) emptyTempFolder();
  if (onBusy) onBusy(false);
  return true;
}

void MainSession::emptyTempFolder() {
  std::error_code ec;
  std::vector<std::string> entries;
  for (fs::directory_iterator it(paths.tempDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries stay
    std::error_code typeEc;
    auto status = it->symlink_status(typeEc);
    if (typeEc ||
        !(fs::is_regular_file(status) || fs::is_directory(status) || fs::is_symlink(status)))
      continue;  // sockets, fifos and devices stay
    entries.push_back(it->path().string());
  }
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
  scanCurrentFolder();
  list.setPosition(list.position);
  if (onListChanged) onListChanged();
}

void MainSession::setStripDirection(int direction, WindowPos currentPos) {
  settings.stripDirection = direction;
  saveSettings(currentPos);
  scanCurrentFolder();
  list.setPosition(list.position);
  if (onListChanged) onListChanged();
}

}  // namespace lumika
