#pragma once
// The file commands of the main window: Del and "この写真をごみ箱へ移動 ［Del］", F2 and
// "この写真のファイル名を変更 ［Ｆ2］" with TRenameForm, a strip thumbnail or the big view dragged
// onto a folder of the tree, and the change watcher DirWatcher with the reconcile of the list.
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "core/base/hook.h"
#include "core/files/file_ops_context.h"
#include "core/files/watch_reconcile.h"

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;
class FolderPanel;
class TDirectoryWatcher;

class FileCommands : public QObject, private FileOpsHost, private ReconcileHost {
 public:
  // redrawStrips shows the list's thumbnails again from the given slot.
  FileCommands(MainFrame& form, MainSession& session, PhotoView& view, FolderPanel& folders,
               std::function<void(int first, bool resetSelection)> redrawStrips);
  ~FileCommands() override;

  TDirectoryWatcher& DirWatcher() { return *watcher_; }
  // The new name for a rename; TRenameForm unless a test answers instead.
  std::function<std::optional<std::string>(const std::string& oldName)> askNewNameHook;

  // The commands, as the keys, the menu items and the drops run them.
  void deletePhoto();
  void renamePhoto();
  // A strip thumbnail dropped on a folder: photoPath is the photo the drag carried.
  void moveDraggedPhotoToFolder(const std::string& photoPath, const std::string& folder);
  void moveViewToFolder(const std::string& folder);
  // The watcher's report.
  void DirWatcherChange(const std::string& directory);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FileOpsContext context();
  bool viewDraggable() const;
  // FileOpsHost
  bool panoramaMode() const override;
  void repaint() override;
  std::optional<std::string> askNewName(const std::string& oldName) override;
  void refreshFileNameLabels() override;
  void scanFolder() override;
  void hideCommentImages() override;
  void clearHistogram() override;
  void clearView() override;
  void redrawStrips() override { redrawStrips_(1, false); }
  void showPhoto(int index) override;
  void setBusyCursor(bool busy) override;
  // ReconcileHost
  void rebuildTree(const std::string& folder) override;
  void redrawStrips(int first, bool resetSelection) override {
    redrawStrips_(first, resetSelection);
  }

  MainFrame& form_;
  MainSession& session_;
  HookSubscription folderToWatch_, watcherChanged_;
  PhotoView& view_;
  std::function<void(int, bool)> redrawStrips_;
  TDirectoryWatcher* watcher_;
  QPoint pressPoint_;
  bool pressed_ = false;
};

}  // namespace lumika
