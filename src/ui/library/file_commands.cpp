/*
 * Runs the main window's file commands: delete, rename, and moving a photo by dragging it onto a
 * folder of the tree. Each command builds a fresh FileOpsContext from the session and hands it to
 * a core routine (deleteShownPhoto, renameShownPhoto, movePhotoToFolder). That routine calls back
 * through the FileOpsHost methods here to repaint, ask for a name, rescan or redraw the strips. A
 * directory watcher follows the session's folder, and its reports run reconcileWithFolder with
 * this object as ReconcileHost. An event filter on the big view starts a drag of the shown photo
 * once the left button has moved far enough.
 */
#include "ui/library/file_commands.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QTimer>

#include "core/files/directory_watcher.h"
#include "core/files/photo_file_commands.h"
#include "core/session/main_session.h"
#include "core/viewing/file_name_labels.h"
#include "ui/library/folder_panel.h"
#include "ui/library/rename_form.h"
#include "ui/library/view_drag.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"

namespace lumika {

FileCommands::FileCommands(MainFrame& form, MainSession& session, PhotoView& view,
                           FolderPanel& folders,
                           std::function<void(int first, bool resetSelection)> redrawStrips)
    : QObject(),
      form_(form),
      session_(session),
      view_(view),
      redrawStrips_(std::move(redrawStrips)),
      // Until the first scan names a folder, the program's own folder is watched.
      watcher_(new TDirectoryWatcher(session.paths.dataDir, this)) {
  // The reports arrive as directory strings and are handled, or postponed, by DirWatcherChange.
  watcherChanged_ = watcher_->changed.subscribe(
      [this](const std::string& directory) { DirWatcherChange(directory); });
  // From here on, the watched folder follows whatever folder the session announces.
  folderToWatch_ = session_.folderToWatch.subscribe(
      [this](const std::string& folder) { watcher_->setDirectory(folder); });

  CommandRegistry& c = form_.commands();
  c.add(CommandId::kDeletePhoto, [this] { deletePhoto(); });
  c.add(CommandId::kRenamePhoto, [this] { renamePhoto(); });
  // The move runs after the drop has ended, so that its windows are not opened inside the
  // drag.
  connect(&folders, &FolderPanel::photoDroppedOnFolder, this,
          [this](const std::string& photoPath, const std::string& folder) {
    // A zero-delay timer runs the move only after control has returned to the event loop, that is
    // after the drag's exec has ended.
    QTimer::singleShot(0, this,
                       [this, photoPath, folder] { moveDraggedPhotoToFolder(photoPath, folder); });
          });
  connect(&folders, &FolderPanel::viewDroppedOnFolder, this, [this](const std::string& folder) {
    QTimer::singleShot(0, this, [this, folder] { moveViewToFolder(folder); });
  });
  form_.viewImage().installEventFilter(this);
}

FileCommands::~FileCommands() = default;

// Built per call, so the thumbnail folder and the configured roots reflect the current settings
// each time.
FileOpsContext FileCommands::context() {
  FileOpsContext c{session_.list, session_.prompter, session_.platform, session_.displayed, *this};
  c.thumbDir = session_.paths.thumbDir;
  c.slotRoots = configuredRoots(session_.settings);
  return c;
}

void FileCommands::deletePhoto() {
  FileOpsContext c = context();
  deleteShownPhoto(c);
}

void FileCommands::renamePhoto() {
  FileOpsContext c = context();
  renameShownPhoto(c);
}

void FileCommands::moveDraggedPhotoToFolder(const std::string& photoPath,
                                            const std::string& folder) {
  // The path, not the entry: a change in the folder during the drag may have scanned the
  // list again, and the entry's index may name a neighbour now.
  if (photoPath.empty()) return;
  FileOpsContext c = context();
  movePhotoToFolder(c, photoPath, folder, false);
}

void FileCommands::moveViewToFolder(const std::string& folder) {
  const DisplayedPhoto& photo = session_.displayed;
  // Without a shown photo there is no path to move. The final argument is true here, where the
  // strip drop passes false.
  if (!photo.shown()) return;
  FileOpsContext c = context();
  movePhotoToFolder(c, joinPath(photo.folder, photo.fileName), folder, true);
}

void FileCommands::DirWatcherChange(const std::string& directory) {
  // Not in the middle of a command or one of its windows: the report waits for it.
  if (!session_.appReady || QApplication::activeModalWidget()) {
    // Retried after the watcher's DelayTime for as long as the app is not ready or a modal window
    // is open. The directory is captured by value, so each retry reports the same folder.
    QTimer::singleShot(watcher_->DelayTime(), this,
                       [this, directory] { DirWatcherChange(directory); });
    return;
  }
  std::array<std::string, 4> roots;
  // Index 0 stays empty and slots 1 to 3 take settings.folder[0..2], so the indexes match the
  // folder slot numbers (folderSlot > 0 for a configured folder).
  for (size_t k = 1; k <= 3; ++k) roots[k] = session_.settings.folder[k - 1];
  reconcileWithFolder(session_.list, session_.extensions, roots, *this);
}

bool FileCommands::viewDraggable() const {
  // A drag needs a shown, unzoomed photo, panorama mode off, and one of the configured folder
  // slots open with a non-empty current folder.
  return session_.displayed.shown() && !session_.displayed.zoomed && session_.panoramaMode == 0 &&
         session_.list.folderSlot > 0 && !session_.list.currentFolder.empty();
}

bool FileCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &form_.viewImage()) return false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseMove)
    return false;
  // Only a mouse event may be taken as one.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      // Arms only for a left press while dragging is possible. The point is kept for the distance
      // test on the following moves.
      pressed_ = mouse->button() == Qt::LeftButton && viewDraggable();
      pressPoint_ = mouse->position().toPoint();
      // Returning false lets the view handle the press as usual.
      return false;
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      return false;
    case QEvent::MouseMove: {
      if (!pressed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      // Example with a drag distance of 10: a press at (100,100) and a move to (104,105) gives 9,
      // so no drag. A move to (104,106) gives 10 and starts one.
      if ((mouse->position().toPoint() - pressPoint_).manhattanLength() <
          QApplication::startDragDistance())
        return false;
      // Disarmed before the drag, so the moves during or after it cannot start a second one.
      pressed_ = false;
      // Checked again because the state may have changed between the press and this move.
      if (!viewDraggable()) return false;
      // Qt deletes the drag when it is over.
      auto* drag = new QDrag(&form_.viewImage());
      drag->setMimeData(makeViewDragData());
      // exec runs its own loop until the drop ends. The tree's drop handler only posts the move,
      // so the move runs after this returns.
      drag->exec(Qt::MoveAction);
      // The move that started the drag is consumed.
      return true;
    }
    default:
      return false;
  }
}

bool FileCommands::panoramaMode() const { return session_.panoramaMode != 0; }

void FileCommands::repaint() { form_.repaint(); }

std::optional<std::string> FileCommands::askNewName(const std::string& oldName) {
  // A set hook answers in place of the dialog, and no window opens.
  if (askNewNameHook) return askNewNameHook(oldName);
  TRenameForm dialog(oldName, session_.prompter, &form_);
  return dialog.run();
}

void FileCommands::refreshFileNameLabels() {
  const DisplayedPhoto& photo = session_.displayed;
  view_.setFileNameLabels(SetFileNameLabels(joinPath(photo.folder, photo.fileName)));
}

void FileCommands::scanFolder() { session_.scanCurrentFolder(); }

void FileCommands::hideCommentImages() { view_.hideCommentImages(); }

void FileCommands::clearHistogram() { view_.clearHistogram(); }

void FileCommands::clearView() {
  // A flat grey picture replaces the photo, and the form is told the picture changed.
  form_.viewPicture().fill({128, 128, 128});
  form_.viewPictureChanged();
}

void FileCommands::showPhoto(int index) { view_.ShowPhoto(index); }

void FileCommands::setBusyCursor(bool busy) { view_.setBusy(busy); }

void FileCommands::rebuildTree(const std::string& folder) { session_.tree.rebuildTree(folder); }

}  // namespace lumika
