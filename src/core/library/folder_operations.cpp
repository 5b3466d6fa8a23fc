// The folder dialog's operations on the current folder: rename, delete when empty, create.
#include <sys/stat.h>
#include <unistd.h>

#include "core/library/folder_path.h"
#include "core/library/folder_tree.h"
#include "core/services/shf_operation.h"
#include "core/base/posix_file.h"

namespace lumika {

using namespace folder_path;

// The message line shown when a folder name holds one of kForbiddenFolderChars, which it quotes.
std::string forbiddenFolderCharsLine() {
  return std::string("フォルダ名に「") + kForbiddenFolderChars + "」の文字は使用できません。";
}

bool hasForbiddenFolderChar(const std::string& name) {
  return name.find_first_of(kForbiddenFolderChars) != std::string::npos;
}

// ------------------------------------------------------------------------

bool FolderTree::renameFolder(const std::string& folder, const std::string& newName) {
  if (hasForbiddenFolderChar(newName)) {
    prompter_.ShowMessageLines({forbiddenFolderCharsLine()});
    return false;
  }
  const std::string newPath = joinPath(parent(folder), newName);
  // Renaming to the very same path counts as success, with nothing done.
  if (newPath == folder) return true;
  if (isDirectory(newPath)) {
    prompter_.ShowMessageLines({"フォルダ名「" + newName + "」は",
                                "すでに存在していますので、フォルダ名を変更できません。"});
    return false;
  }
  TShfOperation op(&platform_);
  op.OperationF = foRENAME;
  op.Options.ALLOWUNDO = true;
  op.Options.SILENT = true;
  op.FromFFList = {folder};
  op.ToFolder = newPath;
  // result starts as kShfIoError, so an exception from Execute is reported like any other failed
  // rename.
  int result = kShfIoError;
  try {
    result = op.Execute();
  } catch (const ShfOperationError&) {
  }
  if (result != kShfOk) {
    prompter_.ShowMessageLines({"ハード的なエラーが原因で", "フォルダ名を変更できませんでした。"});
    return false;
  }

  // After the rename, the current folder, the slot's remembered folder and a configured root are
  // moved to newPath when they named the old folder. Then the tree is rebuilt and the cache and
  // source-prefix hooks, when set, are told of the move.
  const int k = list_.folderSlot;
  if (equalIgnoringCase(folder, list_.currentFolder)) {
    list_.currentFolder = newPath;
    if (k > 0) list_.slotFolder[static_cast<size_t>(k)] = newPath;
  }
  if (k > 0 && folder == withoutTrailingSlash(rootSetting(k))) {
    rootSetting(k) = newPath;
    if (saveSettings) saveSettings();
    view_->updateFolderCaptions();
  }
  rebuildTree(list_.currentFolder);
  if (k > 0 && renameCacheFolder) renameCacheFolder(k, folder, newPath);
  if (renameSourcePrefix) renameSourcePrefix(folder, newPath);
  list_.ignoreNextChange = true;
  return true;
}

bool FolderTree::deleteCurrentFolder() {
  const int k = list_.folderSlot;
  const std::string folder = list_.currentFolder;
  // A configured root, compared ignoring case, is never deleted.
  if (k > 0 && equalIgnoringCase(folder, withoutTrailingSlash(rootSetting(k)))) {
    prompter_.ShowMessageLines({"ルートフォルダは削除できません。"});
    return false;
  }
  // rmdir removes only an empty folder; hidden files inside keep it too.
  if (::rmdir(folder.c_str()) != 0) {
    prompter_.ShowMessageLines({"フォルダが空でないか", "もしくはハード的なエラーのため",
                                "フォルダを削除できませんでした。"});
    return false;
  }
  // After deletion, the parent becomes current and the slot restarts at entry 1.
  list_.currentFolder = parent(folder);
  if (k > 0) {
    list_.slotFolder[static_cast<size_t>(k)] = list_.currentFolder;
    list_.slotPosition[static_cast<size_t>(k)] = 1;
  }
  rebuildTree(list_.currentFolder);
  if (scanFolder) scanFolder();
  view_->redrawStrips(1, true);
  list_.ignoreNextChange = true;
  return true;
}

std::optional<std::string> FolderTree::createNewFolder() {
  // The new folder always gets kNewFolderName; an existing entry of that name stops creation, and
  // no other name is tried.
  const std::string path = joinPath(list_.currentFolder, kNewFolderName);
  if (nameExists(path)) {
    prompter_.ShowMessageLines({"フォルダ名「新しいフォルダ」が", "すでに存在していますので",
                                "新しいフォルダは作成できません。"});
    return std::nullopt;
  }
  // 0777 is narrowed by the process umask.
  if (::mkdir(path.c_str(), 0777) != 0) {
    prompter_.ShowMessageLines(
        {"ハード的なエラーが原因で", "新しいフォルダを作成できませんでした。"});
    return std::nullopt;
  }
  rebuildTree(list_.currentFolder);
  list_.ignoreNextChange = true;
  return path;
}

}  // namespace lumika
