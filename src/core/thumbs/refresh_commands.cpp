/*
 * Carries out the two thumbnail refresh commands on a RefreshContext. Each deletes cache data of
 * photos in configured folder slots, has the host rescan the folder, sets a list position and has
 * the strips redrawn. refreshThumbnail removes single cache files and keeps their rotation side
 * files; refreshAllThumbnails removes the current folder's whole cache folder, side files
 * included, once the user agrees. Host calls are skipped when the context has no host.
 */
#include "core/thumbs/refresh_commands.h"

#include <unistd.h>

#include "core/library/folder_path.h"
#include "core/services/shf_operation.h"
#include "core/text/cp932.h"
#include "core/thumbs/cache_path.h"

namespace lumika {

namespace {

void deleteCacheFileOf(const RefreshContext& c, const DisplayedPhoto& photo) {
  // Only configured slots 1..3 have cache files; slotRoots is indexed by the slot itself because
  // [0] is unused.
  if (!photo.shown() || photo.folderSlot < 1 || photo.folderSlot > 3) return;
  const std::string path = cacheFilePath(c.thumbDir, photo.folderSlot,
                                         c.slotRoots[static_cast<size_t>(photo.folderSlot)],
                                         photo.folder, photo.fileName);
  // The result of unlink is ignored: a cache file that is not there leaves nothing to delete.
  if (!path.empty()) ::unlink(path.c_str());  // the side file with the rotation stays
}

void busy(const RefreshContext& c, bool on) {
  if (c.host) c.host->setBusyCursor(on);
}

}  // namespace

void refreshThumbnail(RefreshContext& c) {
  const bool shown = c.displayed && c.displayed->shown();
  // The help is shown, but the rescan below still runs.
  if (!shown) c.prompter.ShowMessageLines(kRefreshThumbnailHelpLines);
  if (c.panorama && c.panels) {
    // In panorama mode each of panels 1..4 is tried, and deleteCacheFileOf skips any panel that
    // shows nothing.
    for (int k = 1; k <= 4; ++k) deleteCacheFileOf(c, (*c.panels)[static_cast<size_t>(k)]);
  } else if (shown) {
    deleteCacheFileOf(c, *c.displayed);
  }
  PhotoList& list = c.list;
  // The name is taken before the scan, which can change the entries; a position outside 1..count
  // gives an empty name.
  const std::string name = list.position >= 1 && list.position <= list.count()
                               ? list.entry(list.position).name
                               : std::string();
  if (c.host) c.host->scan();
  // A name no longer found, or an empty one, leaves the selection on the last entry; names match
  // regardless of case.
  int position = list.count();
  for (int i = 1; i <= list.count(); ++i) {
    if (folder_path::equalIgnoringCase(list.entry(i).name, name)) {
      position = i;
      break;
    }
  }
  list.setPosition(position);
  if (c.host) c.host->redrawStrips();
}

void refreshAllThumbnails(RefreshContext& c) {
  // Before start-up has finished the command does nothing, not even a message.
  if (!c.started) return;
  PhotoList& list = c.list;
  if (list.currentFolder.empty()) {
    c.prompter.ShowMessageLines(kRefreshFolderHelpLines);
    return;
  }
  // The trailing slash goes first so that /photos/trip/ is shown as trip.
  const std::string leaf = folder_path::leaf(folder_path::withoutTrailingSlash(list.currentFolder));
  const MessageLines question = {"現在選択しているフォルダ「" + displayText(leaf) + "」",
                                 "のサムネイル表示（キャッシュ）を全て更新します。",
                                 "写真の回転情報も初期化されます。"};
  // Any answer other than 1 stops here, before the busy cursor is set.
  if (c.prompter.AskYesNo(question) != 1) return;
  busy(c, true);
  const int k = list.folderSlot;
  // A current folder outside the slots has no cache folder to delete; the rescan still runs.
  // cacheFolderPath does not create the folder.
  const std::string cacheFolder =
      k >= 1 && k <= 3
          ? cacheFolderPath(c.thumbDir, k, c.slotRoots[static_cast<size_t>(k)], list.currentFolder)
          : std::string();
  if (!cacheFolder.empty()) {
    TShfOperation op(c.platform);
    op.OperationF = foDELETE;
    // Undo is off, so the cache folder is deleted permanently rather than sent to the trash.
    op.Options.ALLOWUNDO = false;
    op.FromFFList = {cacheFolder};
    try {
      op.Execute();  // a folder that is not there is nothing to refresh
    } catch (const std::exception&) {
    }
  }
  if (c.host) c.host->scan();
  // The old position number is applied to the rescanned list, whereas refreshThumbnail follows the
  // entry's name.
  list.setPosition(list.position);
  if (c.host) c.host->redrawStrips();
  busy(c, false);
}

}  // namespace lumika
