/*
 * Carries out three file commands on a photo: sending it to the trash, renaming it and moving it
 * to a tree folder. Each command first refuses, with a message, when nothing is shown, panorama
 * mode is on, the photo lies in an archive or its file has gone. After the user confirms, the file
 * changes, its Lumika-format files follow, and the change watcher is told to skip the report of
 * this change. The command then refreshes the shared list position, the displayed photo and the
 * host windows.
 */
#include "core/files/photo_file_commands.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/base/posix_file.h"
#include "core/files/move_with_cache.h"
#include "core/library/archive_path.h"
#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"
#include "core/library/scan_folder.h"
#include "core/services/shf_operation.h"
#include "core/text/cp932.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

bool isLmk(const std::string& name) { return lowerExtension(name) == ".lmk"; }

// A folder inside an archive: no folder of that name, and the path leads into a file.
bool isArchiveLocation(const std::string& folder) {
  // All three must hold: an empty folder is never an archive place, and a real directory wins over
  // an archive-looking path.
  return !folder.empty() && !isDirectory(folder) && !splitArchivePath(folder).archiveFile.empty();
}

// The displayed photo is not where it was shown from: its folder (or the file itself) was
// moved, renamed or deleted by another program since.
MessageLines photoGoneLines(const std::string& name) {
  return {"表示中の写真「" + displayText(name) + "」が見つかりません。",
          "（写真またはそのフォルダが、ほかのプログラムで",
          "　移動・削除された可能性があります）"};
}

// The trash refused the photo. A folder on a medium that cannot be written (a CD-ROM, a card
// with its lock on, a read-only mount) is named as the cause.
MessageLines trashFailedLines(const std::string& folder, const std::string& name) {
  // Either test alone chooses the read-only wording: a read-only mount from statvfs, or a folder
  // this user cannot write, which access also reports when statvfs fails.
  struct statvfs fs;
  const bool readOnly = (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) ||
                        ::access(folder.c_str(), W_OK) != 0;
  if (readOnly)
    return {"写真「" + displayText(name) + "」は、", "書き込みできない場所（CD-ROMなどの",
            "読み込み専用のメディア）にあるため、", "ごみ箱へ移動できませんでした。"};
  return {"写真「" + displayText(name) + "」を", "ごみ箱へ移動できませんでした。",
          "（ごみ箱が使えないか、写真が使用中などが考えられます）"};
}

std::string asciiLower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

// The extension of a name, dot included, as it is spelled; empty without a ".".
std::string extensionOf(const std::string& name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The change watcher is told to let the next report pass only when the change happened
// where it looks; a flag left set would swallow somebody else's change later.
void markOwnChange(FileOpsContext& c, std::initializer_list<std::string> folders) {
  // Both sides drop a trailing slash so "/p/a/" matches "/p/a"; the flag is set when any one of
  // the given folders is the watched one.
  const std::string watched = folder_path::withoutTrailingSlash(
      chooseWatchFolder(c.list.currentFolder, c.list.folderSlot, c.slotRoot(c.list.folderSlot)));
  for (const std::string& folder : folders)
    if (folder_path::withoutTrailingSlash(folder) == watched) c.list.ignoreNextChange = true;
}

// Shows the busy cursor for its own lifetime, so every return path restores the normal cursor;
// copying is deleted so that only one instance turns it off.
class BusyCursor {
 public:
  explicit BusyCursor(FileOpsHost& host) : host_(host) { host_.setBusyCursor(true); }
  ~BusyCursor() { host_.setBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  FileOpsHost& host_;
};

// Rescans the current folder keeping the position (at most the new count).
void rescanKeepingPosition(FileOpsContext& c) {
  // The rescan may shrink the list: position 12 with 10 entries left becomes 10, and an empty list
  // gets 0.
  const int remembered = c.list.position;
  c.host.scanFolder();
  c.list.setPosition(c.list.count() > 0 ? std::min(remembered, c.list.count()) : 0);
}

}  // namespace

std::string forbiddenNameCharsLine() {
  return std::string("ファイル名に「") + kForbiddenNameChars + "」の文字は使用できません。";
}

bool hasForbiddenNameChar(const std::string& name) {
  return name.find_first_of(kForbiddenNameChars) != std::string::npos;
}

// Example: renaming "/p/IMG_1.JPG" to "beach" gives "/p/beach.JPG", keeping the old extension as
// it was spelled; "beach.png" is used as typed.
std::string renamedPath(const std::string& oldPath, const std::string& newName) {
  std::string name = newName;
  if (name.find('.') == std::string::npos) name += extensionOf(folder_path::leaf(oldPath));
  return joinPath(folder_path::parent(oldPath), name);
}

// Only four characters are compared, so ".jpeg" shortens to ".jpe": ".JPG" to ".jpeg" compares
// ".jpg" with ".jpe" and is not asked, while ".jpg" to ".png" is asked.
bool extensionChangeAsked(const std::string& oldExt, const std::string& newExt) {
  const std::string a = asciiLower(oldExt.substr(0, 4));
  const std::string b = asciiLower(newExt.substr(0, 4));
  if (a == b) return false;
  return !((a == ".jpg" && b == ".jpe") || (a == ".jpe" && b == ".jpg"));
}

bool deleteShownPhoto(FileOpsContext& c) {
  DisplayedPhoto& photo = c.displayed;
  if (!photo.shown()) {
    c.prompter.ShowMessageLines(
        {"このメニューは、現在表示されている写真を", "ごみ箱へ移動するときに使います。"});
    return false;
  }
  if (c.host.panoramaMode()) {
    c.prompter.ShowMessageLines({"パノラマモード時には、写真ファイルの削除を",
                                 "行うことができません。", "「削除したい写真」をダブルクリックして",
                                 "パノラマモードを解除してください。"});
    return false;
  }
  // The photo's own folder decides: a photo of an archive has no file to send away; one
  // whose folder or file has gone meanwhile is told as such.
  if (isArchiveLocation(photo.folder) ||
      (!isDirectory(photo.folder) && isArchiveLocation(c.list.currentFolder))) {
    c.prompter.ShowMessageLines({"書庫(ZIP)ファイル内の写真は", "削除することができません。"});
    return false;
  }
  if (!nameExists(joinPath(photo.folder, photo.fileName))) {
    c.prompter.ShowMessageLines(photoGoneLines(photo.fileName));
    return false;
  }
  const int answer =
      isLmk(photo.fileName)
          ? c.prompter.AskYesNo({"現在表示されている写真の", "Lumika形式ファイル " + photo.fileName,
                                 "をごみ箱へ移動します。", "（元の写真ファイルは残ります）"})
          : c.prompter.AskYesNo(
                {"現在表示されている写真", "「" + photo.fileName + "」", "をごみ箱へ移動します。"});
  c.host.repaint();
  if (answer != 1) return false;

  const std::string path = joinPath(photo.folder, photo.fileName);
  // A delete with ALLOWUNDO sends the file to the trash; any result but kShfOk counts as a
  // refusal, and the cache and list are left untouched.
  TShfOperation op(&c.platform);
  op.OperationF = foDELETE;
  op.Options.ALLOWUNDO = true;
  op.FromFFList = {path};
  if (op.Execute() != kShfOk) {
    c.prompter.ShowMessageLines(trashFailedLines(photo.folder, photo.fileName));
    return false;
  }
  // Only after the file is gone are its thumbnail and side file dropped, the watcher told, and the
  // list reloaded through scanFolder.
  dropCacheEntries(c, photo.folderSlot, path);
  markOwnChange(c, {photo.folder});
  reloadAfterChange(c.list, true, photo, c.host, [&c] { c.host.scanFolder(); });
  return true;
}

bool renameShownPhoto(FileOpsContext& c) {
  DisplayedPhoto& photo = c.displayed;
  if (!photo.shown()) {
    c.prompter.ShowMessageLines(
        {"このメニューは、現在表示されている写真の", "ファイル名を変更するときに使います。"});
    return false;
  }
  if (c.host.panoramaMode()) {
    c.prompter.ShowMessageLines({"パノラマモード時には、ファイル名の変更を",
                                 "行うことができません。",
                                 "「ファイル名を変更したい写真」をダブルクリックして",
                                 "パノラマモードを解除してください。"});
    return false;
  }
  if (isArchiveLocation(photo.folder)) {
    c.prompter.ShowMessageLines(
        {"書庫(ZIP)ファイル内の写真は", "ファイル名を変更することができません。"});
    return false;
  }
  if (!nameExists(joinPath(photo.folder, photo.fileName))) {
    c.prompter.ShowMessageLines(photoGoneLines(photo.fileName));
    return false;
  }
  if (isLmk(photo.fileName)) {
    c.prompter.ShowMessageLines({"拡張子が「.lmk」（Lumika形式）のファイル名は",
                                 "元画像との整合性を保つために",
                                 "ここで変更することはできません。"});
    return false;
  }
  const std::optional<std::string> typed = c.host.askNewName(photo.fileName);
  c.host.repaint();
  if (!typed || typed->empty()) return false;

  const std::string oldPath = joinPath(photo.folder, photo.fileName);
  const std::string newPath = renamedPath(oldPath, *typed);
  // Typing the same name, or the bare stem that takes the old extension back, changes nothing.
  if (newPath == oldPath) return false;
  const std::string newName = folder_path::leaf(newPath);
  const std::string newExt = extensionOf(newName);
  // The extension question comes before the existence check, so a refused extension never reports
  // a name clash.
  if (extensionChangeAsked(extensionOf(photo.fileName), newExt) &&
      c.prompter.AskYesNo({"拡張子を「" + newExt + "」に変更します。", "よろしいですか？"}) != 1)
    return false;
  if (nameExists(newPath)) {
    c.prompter.ShowMessageLines(
        {"入力されたファイル名は、すでに存在して", "いますので、変更できませんでした。"});
    return false;
  }
  // Companions follow only a successful rename; slot 0 makes carryCompanions rename them in place.
  if (!renameFileWithCache(c, oldPath, newPath, true)) return false;
  const std::vector<std::string> kept = carryCompanions(c, 0, oldPath, newPath);
  markOwnChange(c, {photo.folder});

  photo.fileName = newName;
  photo.listIndex = 0;
  c.host.refreshFileNameLabels();
  if (c.list.currentFolder == photo.folder) {
    BusyCursor busy(c.host);
    rescanKeepingPosition(c);
    photo.listIndex = 0;
    // There is no break, so with duplicate names the last match wins; 0 stays when nothing
    // matches.
    for (int i = 1; i <= c.list.count(); ++i)
      if (c.list.entry(i).name == newName) photo.listIndex = i;
    // When the list position lands on the renamed photo and that is not the last entry, the
    // position moves on by one.
    if (photo.listIndex == c.list.position && c.list.position < c.list.count())
      c.list.setPosition(c.list.position + 1);
    c.host.redrawStrips();
    if (c.list.position >= 1 && c.list.position <= c.list.count())
      c.host.showPhoto(c.list.position);
  }
  tellKeptCompanions(c.prompter, kept);
  return true;
}

bool movePhotoToFolder(FileOpsContext& c, const std::string& dragged,
                       const std::string& targetFolder, bool fromView) {
  const int slot = c.list.folderSlot;
  // Moving needs a configured folder slot from 1 to 3, a current folder and a dragged path.
  if (slot < 1 || slot > 3 || c.list.currentFolder.empty() || dragged.empty()) return false;
  if (fromView && (!c.displayed.shown() || c.displayed.zoomed || c.host.panoramaMode()))
    return false;
  std::string path = dragged;
  if (isLmk(path)) {
    const std::string source = lmkSourcePath(path);
    if (c.prompter.AskYesNo(
            {fromView ? "現在表示されている写真は、" : "移動しようとしている写真は、",
             "Lumika形式ファイル「" + folder_path::leaf(path) + "」", "です。",
             "元の写真ファイル「" + folder_path::leaf(source) + "」",
             "と、その写真のLumika形式ファイルも", "全ていっしょに移動します。"}) != 1)
      return false;
    path = source;
  }
  std::error_code ec;
  // The error_code overload makes a missing path fail the test instead of throwing.
  if (!fs::is_regular_file(path, ec)) {
    // A file of a real folder that is not there any more has been renamed or deleted
    // meanwhile; only a member of an archive gets the archive's refusal.
    c.prompter.ShowMessageLines(
        isDirectory(folder_path::parent(path))
            ? kMoveFailedLines
            : MessageLines{"書庫ファイル内の写真は移動することができません。"});
    return false;
  }
  if (!isDirectory(targetFolder)) {
    c.prompter.ShowMessageLines({"書庫ファイル内へは移動することができません。"});
    return false;
  }
  const std::string newPath = joinPath(targetFolder, folder_path::leaf(path));
  if (nameExists(newPath)) {
    // equivalent also catches the same file reached through another spelling of the path; an error
    // there just yields false.
    if (newPath == path || fs::equivalent(newPath, path, ec))
      c.prompter.ShowMessageLines({"移動元と移動先のフォルダが同じです。"});
    else
      c.prompter.ShowMessageLines(
          {"移動先に、すでに同名のファイルが存在", "していますので、移動できませんでした。"});
    return false;
  }
  // Both the source folder and the target folder are offered to the watcher, since either one may
  // be the watched folder.
  if (!moveFileWithCache(c, slot, path, newPath, true)) return false;
  const std::vector<std::string> kept = carryCompanions(c, slot, path, newPath);
  markOwnChange(c, {folder_path::parent(path), targetFolder});

  // From the view, the list reloads without the photo. From a strip, the view reloads only when
  // the shown file's lmkSourcePath equals the moved path, and then the list is rescanned at the
  // same position.
  if (fromView) {
    reloadAfterChange(c.list, true, c.displayed, c.host, [&c] { c.host.scanFolder(); });
  } else {
    const DisplayedPhoto& shown = c.displayed;
    if (shown.shown() && lmkSourcePath(joinPath(shown.folder, shown.fileName)) == path)
      reloadAfterChange(c.list, false, c.displayed, c.host, {});
    rescanKeepingPosition(c);
    c.host.redrawStrips();
  }
  tellKeptCompanions(c.prompter, kept);
  return true;
}

}  // namespace lumika
