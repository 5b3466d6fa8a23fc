/*
 * Runs the camera transfers in both directions and the sort into date folders, and each follows
 * the same steps. It checks that the main window is idle and the folders are usable, then asks for
 * the options or forces them. It notes the watched folder, runs the engine through the host and
 * refreshes the main window. After a complete run, the files of kinds that were not taken are
 * reported from the source folder.
 */
#include "core/files/transfer_commands.h"

#include <strings.h>
#include <sys/stat.h>

#include "core/base/posix_file.h"
#include "core/library/scan_folder.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

// Examples: "/a/b.jpg" gives "/a", "/b.jpg" gives "/", and a bare "b.jpg" gives ".".
std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The earliest file's date folder becomes the folder shown (and the configured folder's
// folder, with its tree rebuilt).
void showDateFolderOf(TransferCommandContext& c, const std::string& earliestPath) {
  const std::string folder = parentOf(earliestPath);
  c.list.currentFolder = folder;
  // Only a configured folder has a slot to update, with the date folder remembered at position 1
  // and the tree rebuilt around it; slot 0 changes only the folder shown.
  if (c.list.folderSlot > 0) {
    const size_t slot = static_cast<size_t>(c.list.folderSlot);
    c.list.slotFolder[slot] = folder;
    c.list.slotPosition[slot] = 1;
    c.host.rebuildTree(folder);
  }
}

// The checks shared by both directions; the camera folder when the transfer may go on.
std::optional<std::string> checkedCameraFolder(TransferCommandContext& c, int n,
                                               const char* noFolderLine,
                                               const MessageLines& archiveLines) {
  const size_t k = static_cast<size_t>(n - 1);
  // An unset camera folder opens the settings dialog, and the run goes on only when the folder is
  // set once the dialog closes.
  if (c.settings.cameraFolder[k].empty()) {
    c.host.openCameraSettings();
    if (c.settings.cameraFolder[k].empty()) return std::nullopt;
  }
  // The checks run in a fixed order (unset camera, no chosen folder, missing camera, folder inside
  // an archive), so at most one message appears.
  if (c.list.currentFolder.empty()) {
    c.prompter.ShowMessageLines({noFolderLine});
    return std::nullopt;
  }
  const std::string camera = c.settings.cameraFolder[k];
  if (!isDirectory(camera)) {
    c.prompter.ShowMessageLines({"設定したフォルダがデジタルカメラ上に見つかりません。",
                                 "デジタルカメラが正しくつながっているかどうか",
                                 "もしくはフォルダの設定をご確認ください。"});
    return std::nullopt;
  }
  if (!isDirectory(c.list.currentFolder)) {
    c.prompter.ShowMessageLines(archiveLines);
    return std::nullopt;
  }
  return camera;
}

// The folder the change watcher follows now (the run may change the folder shown).
std::string watchedFolder(const TransferCommandContext& c) {
  const int slot = c.list.folderSlot;
  // roots is indexed by the slot directly; a slot outside 1..3 gives an empty root.
  const auto roots = configuredRoots(c.settings);
  return chooseWatchFolder(c.list.currentFolder, slot,
                           slot >= 1 && slot <= 3 ? roots[static_cast<size_t>(slot)] : "");
}

// The watcher lets its next report pass only when the run changed the folder it watches; a
// flag set for nothing would swallow the next change that another program makes.
void markOwnChange(TransferCommandContext& c, const std::string& watched,
                   const TransferResult& result) {
  if (!watched.empty() && result.changed(watched)) c.list.ignoreNextChange = true;
}

// Puts the user's transfer options back when a date sorting run ends, however it ends.
class OptionsRestorer {
 public:
  // Takes a snapshot of the options on construction and stores it back in the destructor, so the
  // options forced for a sort never remain; copying is deleted so they are restored once.
  explicit OptionsRestorer(AppSettings& settings)
      : settings_(settings), saved_(transferOptionsOf(settings)) {}
  ~OptionsRestorer() { storeTransferOptions(settings_, saved_); }
  OptionsRestorer(const OptionsRestorer&) = delete;
  OptionsRestorer& operator=(const OptionsRestorer&) = delete;

 private:
  AppSettings& settings_;
  TransferOptions saved_;
};

std::string folderLeaf(const std::string& folder) {
  if (!folder.empty() && folder.back() == ':') return folder;
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  std::string leaf = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  return leaf.empty() ? folder : leaf;
}

// The main window after a transfer from a camera: the date folder of the earliest photo, or
// the first transferred photo in the list's order.
void showTransferred(TransferCommandContext& c, const TransferResult& result, bool dateFolders) {
  // An empty earliest path means nothing arrived, and the main window stays as it is.
  if (result.earliest.empty()) return;

  std::string earliestName = result.earliest;
  // With date folders, the earliest file's folder is shown, and clearing the name skips the search
  // below.
  if (dateFolders) {
    showDateFolderOf(c, result.earliest);
    earliestName.clear();
  }
  c.host.scanFolder();
  if (!earliestName.empty() && c.list.count() > 0) {
    // The search ignores case and stops at the first match; with no match the position falls on
    // the last entry.
    int found = c.list.count();
    for (int i = 1; i <= c.list.count(); ++i) {
      if (::strcasecmp(c.list.entry(i).name.c_str(), earliestName.c_str()) == 0) {
        found = i;
        break;
      }
    }
    c.list.setPosition(found);
  }
  c.host.redrawStrips(1, false);
  if (c.list.count() > 0) c.host.showPhoto(c.list.position);
}

// After a run that went to its end, the files of today's kinds it did not take are told, so
// that nobody clears a card believing everything on it was copied.
void tellLeftBehind(TransferCommandContext& c, const TransferJob& job, const TransferResult& result,
                    const std::string& place) {
  // Only a run that neither failed nor was cancelled counts what it left in its source folder.
  if (result.failed || result.cancelled) return;
  const LeftBehind left =
      countLeftBehind(job.sourceFolder, job.options.movies, job.options.otherKinds);
  const MessageLines lines = leftBehindLines(left, job.mode, place, job.options);
  if (!lines.empty()) c.prompter.ShowMessageLines(lines);
}

}  // namespace

MessageLines leftBehindLines(const LeftBehind& left, int mode, const std::string& place,
                             const TransferOptions& options) {
  if (left.total() == 0) return {};
  // Mode 3 is the date sort, which moves files; the other modes copy, and the wording follows
  // that.
  const bool sort = mode == 3;
  MessageLines lines = {"「" + displayText(place) + "」には、" +
                        (sort ? "振り分けなかった" : "転送しなかった") +
                        "ファイルが残っています。"};
  static const std::pair<CameraKind, const char*> kKinds[] = {
      {CameraKind::kRaw, "RAW画像"},
      {CameraKind::kHeif, "HEIF画像"},
      {CameraKind::kVideo, "動画（MP4など）"},
      {CameraKind::kOtherImage, "その他の画像（PNGなど）"}};
  for (const auto& [kind, label] : kKinds) {
    const int n = left.count[static_cast<size_t>(kind)];
    if (n > 0) lines.push_back(std::string("　") + label + "：" + std::to_string(n) + "個");
  }
  lines.push_back(sort ? "これらのファイルは移動していません。"
                       : "これらのファイルはコピーしていません。");
  // At most one hint follows: the other-kinds option when it is off, else the movie option when
  // that is off; with both on there is no hint.
  if (!options.otherKinds) {
    lines.push_back("「デジカメ転送」→「（設定）」の");
    lines.push_back("「RAW・HEIF・MP4なども転送する」をチェックすると、");
    lines.push_back(std::string(sort ? "振り分け" : "転送") + "できます。");
  } else if (!options.movies) {
    lines.push_back("動画は「動画ファイル（.mov，.avi，.mpg）も転送する」を");
    lines.push_back("チェックすると転送できます。");
  }
  return lines;
}

void TransferFromCamera(TransferCommandContext& c, int n) {
  c.host.repaintMain();
  if (!c.host.mainIdle()) return;
  const auto camera =
      checkedCameraFolder(c, n, "転送先のフォルダが選択されていません。",
                          {"書庫(ZIP)ファイル内に", "写真を転送することはできません。"});
  if (!camera) return;
  const std::string label1 = "「" + cameraLabel(c.settings, n) + "」から";
  const std::string label2 = "「" + c.host.fittedFolderCaption(c.list.currentFolder, 34) + "」へ";
  const auto options =
      c.host.askTransferOptions(label1, label2, transferOptionsOf(c.settings), false);
  if (!options) return;
  // The chosen options are stored before the run, so they stay even when the run is cancelled.
  storeTransferOptions(c.settings, *options);

  // Mode 1 copies from the camera into the current folder; otherKinds comes from the context, not
  // from the dialog.
  TransferJob job{1, *camera, c.list.currentFolder, false, *options};
  job.options.otherKinds = c.otherKinds;
  const std::string watched = watchedFolder(c);
  const TransferResult result = c.host.runTransfer(job);
  markOwnChange(c, watched, result);
  showTransferred(c, result, options->dateFolders);
  tellLeftBehind(c, job, result, cameraLabel(c.settings, n));
}

void TransferToCamera(TransferCommandContext& c, int n) {
  c.host.repaintMain();
  if (!c.host.mainIdle()) return;
  const auto camera =
      checkedCameraFolder(c, n, "転送元のフォルダが選択されていません。",
                          {"書庫(ZIP)ファイル内の写真を", "転送することはできません。"});
  if (!camera) return;
  const std::string label1 = "「" + c.host.fittedFolderCaption(c.list.currentFolder, 47) + "」から";
  const std::string label2 = "「" + cameraLabel(c.settings, n) + "」へ";
  const auto options =
      c.host.askTransferOptions(label1, label2, transferOptionsOf(c.settings), true);
  if (!options) return;
  storeTransferOptions(c.settings, *options);
  // Mode 2 reverses the route so that the current folder is the source, and no result is shown in
  // the main window.
  TransferJob job{2, c.list.currentFolder, *camera, false, *options};
  job.options.otherKinds = c.otherKinds;
  const std::string watched = watchedFolder(c);
  const TransferResult result = c.host.runTransfer(job);
  markOwnChange(c, watched, result);
  tellLeftBehind(c, job, result, folderLeaf(c.list.currentFolder));
}

void sortIntoDateFolders(TransferCommandContext& c) {
  c.host.repaintMain();
  if (!c.host.mainIdle()) return;
  const std::string folder = c.list.currentFolder;
  // A current folder that is not a directory lies in an archive; slot 0 has no configured folder
  // and only gets the menu's explanation.
  if (!isDirectory(folder)) {
    c.prompter.ShowMessageLines({"書庫(ZIP)ファイル内の写真は", "振り分けることができません。"});
    return;
  }
  if (c.list.folderSlot == 0) {
    c.prompter.ShowMessageLines(
        {"このメニューは、選択中フォルダ内に", "「ファイル日付」フォルダを自動作成して",
         "ファイルを振り分けることができます。", "（振り分け対象…JPEG,TIFF,BMP,MOV,AVI,MPEG）"});
    return;
  }
  const std::string leaf = folderLeaf(folder);
  MessageLines question = {"選択中フォルダ「" + displayText(leaf) + "」",
                           "の中に、「ファイル日付」フォルダを自動作成し",
                           "選択中フォルダ内の写真ファイルを、全て振り分けます。",
                           "（振り分け対象…JPEG,TIFF,BMP,MOV,AVI,MPEG）"};
  if (c.otherKinds) question.push_back("（RAW・HEIF・MP4なども振り分けます）");
  const int answer = c.prompter.AskYesNo(question);
  c.host.repaintMain();
  if (answer != 1) return;
  c.host.clearViewOfCurrentFolder();

  // From here the user's options are restored on every exit. The sort forces its own set, and the
  // current folder is both source and destination.
  OptionsRestorer restore(c.settings);
  storeTransferOptions(c.settings, {true, true, true});
  TransferJob job{3, folder, folder, true, transferOptionsOf(c.settings)};
  job.options.otherKinds = c.otherKinds;
  const std::string watched = watchedFolder(c);
  const TransferResult result = c.host.runTransfer(job);
  markOwnChange(c, watched, result);
  // When something was sorted, the earliest file's date folder is shown from its first entry.
  if (!result.earliest.empty()) {
    showDateFolderOf(c, result.earliest);
    c.host.scanFolder();
    c.host.redrawStrips(1, false);
    if (c.list.count() > 0) c.host.showPhoto(c.list.position);
  }
  tellLeftBehind(c, job, result, leaf);
}

}  // namespace lumika
