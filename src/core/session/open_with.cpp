/*
 * Hands the displayed photo to another program in one of three ways: a registered application
 * through its desktop entry, the desktop's default application, or a new viewer window. Each
 * command first passes photoCanBeHanded, which stops with a message naming the target when
 * panorama mode is on or no photo is shown. The two external-program commands then run
 * ResolveOpenablePhoto, which swaps a .lmk name for its source file and checks that the file
 * exists in the displayed folder. They pass the result through absolutePath to the Platform.
 * OpenNewWindow skips that resolution and passes the displayed path as it is.
 */
#include "core/session/open_with.h"

#include <filesystem>

#include "core/library/displayed_photo.h"
#include "core/library/lmk_path.h"
#include "core/library/photo_list.h"
#include "core/services/desktop_entry.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"
#include "core/settings/app_settings.h"
#include "core/base/posix_file.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

enum class Target { kApp, kShell, kNewWindow };

std::string fileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // A file at the root, such as "/a.jpg", gives "/"; a bare name with no slash gives an empty
  // folder.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Another program gets a full path, so that a name starting with "-" can never be taken for
// one of its options.
std::string absolutePath(const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  // On failure the path goes out unchanged rather than empty.
  return ec ? path : full.string();
}

// The two checks every open-with command makes first; false when the command stops.
bool photoCanBeHanded(OpenWithContext& c, Target target) {
  if (c.panorama) {
    c.prompter.ShowMessageLines({"現在パノラマモードになっていますので",
                                 target == Target::kNewWindow
                                     ? "新しいウィンドウで開くことはできません。"
                                     : "他のアプリケーションで開くことはできません。",
                                 "開きたい写真をダブルクリックしたのち",
                                 "このメニューを実行してください。"});
    return false;
  }
  // Checked after panorama mode, so in panorama mode the panorama message is shown even when no
  // photo is shown.
  if (!c.displayed.shown()) {
    switch (target) {
      case Target::kApp:
        c.prompter.ShowMessageLines({"このメニューは、現在表示されている写真を",
                                     "他のアプリケーションで開きたいとき", "に使います。"});
        break;
      case Target::kShell:
        c.prompter.ShowMessageLines({"このメニューは、現在表示されている写真を",
                                     "インターネットエクスプローラで開きたいとき",
                                     "に使います。"});
        break;
      case Target::kNewWindow:
        c.prompter.ShowMessageLines({"このメニューは、現在表示されている写真を",
                                     "新しいウィンドウで開きたいときに使います。"});
        break;
    }
    return false;
  }
  return true;
}

// Why an entry that exists cannot start anything, in the user's words.
const char* entryProblem(DesktopEntryStatus status) {
  switch (status) {
    case DesktopEntryStatus::kUnreadable:
      return "（ファイルを読み込めません）";
    case DesktopEntryStatus::kNoEntryGroup:
      return "（[Desktop Entry] の項目がありません）";
    case DesktopEntryStatus::kNotApplication:
      return "（アプリケーションの項目（Type=Application）ではありません）";
    case DesktopEntryStatus::kNoExec:
      return "（起動するコマンド（Exec）が書かれていません）";
    // Statuses not listed here, including launchable ones, give an empty last line in the message.
    default:
      return "";
  }
}

}  // namespace

std::string appCaption(const std::string& entryPath) {
  const DesktopEntry entry = readDesktopEntry(entryPath);
  // The entry file is read again on every call, so captions follow edits to it.
  if (!entry.displayName().empty()) return entry.displayName();
  const std::string name = fileNameOf(entryPath);
  const size_t dot = name.rfind('.');
  // Example: "/x/viewer.desktop" gives "viewer"; a name whose only dot is its first character,
  // such as ".desktop", is kept whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string appMenuCaption(int k, const std::string& entryPath) {
  static const char* const kUnset[] = {"（アプリケーション１）", "（アプリケーション２）",
                                       "（アプリケーション３）"};
  // A k outside 1..3 falls back to the first placeholder instead of indexing out of range.
  if (entryPath.empty()) return kUnset[k >= 1 && k <= 3 ? k - 1 : 0];
  return appCaption(entryPath);
}

std::string appEditCaption(const std::string& entryPath) {
  return entryPath.empty() ? "（未設定）" : appCaption(entryPath);
}

std::string ResolveOpenablePhoto(Prompter& prompter, const std::string& path) {
  std::string name = fileNameOf(path);
  const std::string folder = folderOf(path);
  // The .lmk name is replaced by the file name of lmkSourcePath's result. The user is asked only
  // when that source exists, and any answer but 1 cancels with an empty result.
  if (lowerExtension(name) == ".lmk") {
    name = fileNameOf(lmkSourcePath(name));
    if (pathExists(joinPath(folder, name))) {
      const int answer = prompter.AskYesNo({"現在、Lumika形式（.lmk）の写真を表示中です。",
                                            "Lumika形式（.lmk）ファイルは、今現在、",
                                            "他のソフトで開くことはできません。代わりに",
                                            "元画像ファイル「" + name + "」", "を開きますか？"});
      if (answer != 1) return {};
    }
  }
  // Reached by an ordinary photo and by a .lmk whose source is missing; both are refused when the
  // file is not in the folder. An empty name skips this and comes back empty, which callers treat
  // as a stop.
  if (!name.empty() && !pathExists(joinPath(folder, name))) {
    prompter.ShowMessageLines({"現在表示中の写真は、書庫ファイル内の写真か",
                               "もしくはファイルが移動されているため",
                               "他のソフトで開くことはできません。"});
    return {};
  }
  return name;
}

void OpenWithApp(OpenWithContext& c, int k) {
  if (k < 1 || k > 3 || !photoCanBeHanded(c, Target::kApp)) return;
  // k was checked to be 1..3 above, so the index 0..2 is in range.
  const std::string& entryPath = c.settings.appPath[static_cast<size_t>(k - 1)];
  // entryPath refers into the settings, so after the dialog runs it sees whatever was stored. A
  // slot still empty ends the command without a message.
  if (entryPath.empty() && c.editApps) c.editApps();
  if (entryPath.empty()) return;
  const DesktopEntry entry = readDesktopEntry(entryPath);
  // A missing entry file gets its own message; any other unlaunchable status gets the entry's
  // caption and the reason from entryProblem.
  if (entry.status == DesktopEntryStatus::kMissing) {
    c.prompter.ShowMessageLines({"アプリケーションのショートカットが", "見つかりませんでした。"});
    return;
  }
  if (!entry.launchable()) {
    c.prompter.ShowMessageLines({"アプリケーションのショートカット「" + appCaption(entryPath) + "」は、",
                                 "起動できる形式ではありません。", entryProblem(entry.status)});
    return;
  }
  const std::string name =
      ResolveOpenablePhoto(c.prompter, joinPath(c.displayed.folder, c.displayed.fileName));
  if (name.empty()) return;
  std::string error;
  // The resolved name, which may be the source photo rather than the .lmk, is joined to the
  // displayed folder again before it is made absolute.
  if (!c.platform.launchDesktopEntry(entryPath, absolutePath(joinPath(c.displayed.folder, name)),
                                     &error))
    c.prompter.ShowMessageLines(
        {"「" + appCaption(entryPath) + "」を起動できませんでした。", error});
}

void OpenWithShell(OpenWithContext& c) {
  if (!photoCanBeHanded(c, Target::kShell)) return;
  const std::string name =
      ResolveOpenablePhoto(c.prompter, joinPath(c.displayed.folder, c.displayed.fileName));
  if (name.empty()) return;
  std::string error;
  if (!c.platform.openWithDefaultApplication(absolutePath(joinPath(c.displayed.folder, name)),
                                             &error))
    c.prompter.ShowMessageLines({"写真を開くアプリケーションを起動できませんでした。", error});
}

void OpenNewWindow(OpenWithContext& c) {
  if (!photoCanBeHanded(c, Target::kNewWindow)) return;
  // The new copy starts from the settings as they are now.
  if (c.saveSettings) c.saveSettings();
  // Passed as displayed: the new copy opens a Lumika-format file or an archive member itself.
  if (!c.platform.startNewWindow(absolutePath(joinPath(c.displayed.folder, c.displayed.fileName))))
    c.prompter.ShowMessageLines({"新しいウィンドウを開けませんでした。"});
}

}  // namespace lumika
