#pragma once
// The two refresh commands of the thumbnail cache: "この写真のサムネイルを更新 ［Ｆ5］"
// (ThumbnailMenu, also F5) makes the displayed photo's thumbnail again, and
// "選択中フォルダのサムネイルを全て更新" (AllThumbnailMenu, N26) the whole folder's.
#include <array>
#include <string>

#include "core/library/photo_list.h"
#include "core/services/prompter.h"
#include "core/library/displayed_photo.h"

namespace lumika {

class Platform;

// What the refresh commands need from the windows; each does nothing unless the host says
// otherwise.
class RefreshHost {
 public:
  virtual ~RefreshHost() = default;
  virtual void scan() {}  // scanFolder of the list with the current sort
  virtual void redrawStrips() {}
  virtual void setBusyCursor(bool on) {}
};

struct RefreshContext {
  PhotoList& list;
  Prompter& prompter;
  std::string thumbDir;
  std::array<std::string, 4> slotRoots;       // roots of configured folders 1..3 ([0] unused)
  const DisplayedPhoto* displayed = nullptr;  // the photo in the view; null = none
  // The panels [1..4] of the panorama; used when panorama is set.
  const std::array<DisplayedPhoto, 5>* panels = nullptr;
  bool panorama = false;
  bool started = true;  // start-up has finished
  Platform* platform = nullptr;
  RefreshHost* host = nullptr;  // null for none
};

inline const MessageLines kRefreshThumbnailHelpLines = {
    "このメニューは、現在表示されている写真の", "サムネイル表示を更新するときに使います。",
    "（同じファイル名で写真を入れ替えたとき等に）"};
inline const MessageLines kRefreshFolderHelpLines = {
    "このメニューは、選択しているフォルダ", "のサムネイル表示（キャッシュ）を全て更新します。",
    "写真の回転情報も初期化されます。"};

// ThumbnailMenu: deletes the cache file of the displayed photo (of each panel in panorama
// mode) when it belongs to a configured folder, keeping its side file, then rescans and keeps
// the selection on the same name. With no photo shown it first explains itself.
void refreshThumbnail(RefreshContext& context);

// AllThumbnailMenu: after the user agrees, deletes the cache folder of the current folder
// with its subfolders and side files, then rescans.
void refreshAllThumbnails(RefreshContext& context);

}  // namespace lumika
