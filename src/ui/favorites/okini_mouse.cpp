// The mouse, the wheel and the keys of the favorites window. A left press on a thumbnail
// starts a drag at once: released on the same thumbnail (or its name tag) it opens the
// favorite, released on a folder of the tree it moves the favorite there.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>

#include "core/session/main_session.h"
#include "ui/favorites/favorites_folder_tree.h"
#include "ui/favorites/okini_form.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/widgets/key_press.h"

namespace lumika {

// Walks up the parent chain, with the widget itself counting as under its ancestor. A null widget
// is under nothing.
bool TOkiniForm::isUnder(const QWidget* widget, const QWidget* ancestor) const {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

bool TOkiniForm::eventFilter(QObject* watched, QEvent* event) {
  // Acts only on this window's own widgets while the window is visible. Every key press goes to
  // FormKeyDown and is eaten.
  if (!watched->isWidgetType() || !isVisible()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      FormKeyDown(static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::Wheel:
      return wheel(widget, event);
    case QEvent::MouseMove: {
      // While dragging, the pointer shows what a release would do: a hand over the source slot
      // (open the favorite), a move cursor over the folder tree (move it there), and a forbidden
      // sign anywhere else. The move is still passed on to the widget.
      if (dragging_) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        QWidget* under = QApplication::widgetAt(at);
        const int source = under ? slotOf(under) : 0;
        Qt::CursorShape shape = Qt::ForbiddenCursor;
        if (source != 0 && source == dragSource_)
          shape = Qt::PointingHandCursor;
        else if (under && isUnder(under, OFolderTree))
          shape = Qt::DragMoveCursor;
        QApplication::changeOverrideCursor(shape);
        return false;
      }
      hoverOver(widget);
      // A slot keeps its move: passed on to the panel it would take the name tag down.
      return widget == ONameImg || slotOf(widget) != 0;
    }
    case QEvent::MouseButtonRelease:
      // A release ends the drag wherever it happens. Releases with no drag in progress pass on.
      if (dragging_) {
        endDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // A press on a slot or on its tag goes to slotMouseEvent. The panel and the frames are
      // handled here, and presses on any other widget pass on.
      if (const int slot = slotOf(widget)) return slotMouseEvent(slot, event);
      const bool onFrame = std::find(OFrameImg.begin(), OFrameImg.end(), widget) != OFrameImg.end();
      if (widget != OkiniThumbPnl && !onFrame) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A left double-click on the bare panel closes the window, but only when commands are taken.
      if (event->type() == QEvent::MouseButtonDblClick && widget == OkiniThumbPnl &&
          mouse->button() == Qt::LeftButton) {
        if (ready()) closeWith(Closing::kClosed);
        return true;
      }
      // A right press on the panel or a frame opens the menu; any other press there is eaten.
      if (mouse->button() == Qt::RightButton && ready()) popupMenu();
      return true;
    }
    default:
      return false;
  }
}

bool TOkiniForm::slotMouseEvent(int slot, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  // The second press of a double-click does nothing.
  if (!ready() || event->type() == QEvent::MouseButtonDblClick) return true;
  const int i = entryOfSlot(firstShown_, slot);
  const bool hasEntry = i >= 1 && i <= count();
  if (mouse->button() == Qt::LeftButton) {
    // A left press starts the drag even on an empty slot; endDrag then finds no entry and does
    // nothing.
    dragSource_ = slot;
    dragging_ = true;
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
  } else if (mouse->button() == Qt::RightButton) {
    // A right press toggles the selection of an occupied slot; on an empty slot it opens the menu.
    if (hasEntry)
      toggleSelection(slot);
    else
      popupMenu();
  }
  return true;
}

void TOkiniForm::endDrag(QPoint globalPos) {
  dragging_ = false;
  // The override cursor is restored before any early return, so each drag ends with the normal
  // pointer.
  QApplication::restoreOverrideCursor();
  QWidget* under = QApplication::widgetAt(globalPos);
  if (under == nullptr || under->window() != this) return;
  const int i = entryOfSlot(firstShown_, dragSource_);
  if (i < 1 || i > count()) return;
  const int slot = slotOf(under);
  if (slot != 0) {
    // Released where it was pressed: a click, which opens the favorite.
    if (slot != dragSource_) return;
    // If OpenFavorite gives no path, the window stays open.
    if (const auto path = store_.OpenFavorite(listing_[static_cast<size_t>(i - 1)])) {
      photoToOpen_ = *path;
      closeWith(Closing::kOpenPhoto);
    }
    return;
  }
  if (!isUnder(under, OFolderTree)) return;
  // The tree item is looked up in the tree viewport's coordinates. A release on the tree's empty
  // space moves nothing.
  QTreeWidgetItem* item = tree_->itemAt(OFolderTree->viewport()->mapFromGlobal(globalPos));
  if (item == nullptr) return;
  const std::string name = listing_[static_cast<size_t>(i - 1)].name;
  if (!store_.MoveFavorite(favorites_.currentFolder, name, tree_->pathOf(item))) return;
  // After a move, the current folder is listed again and the same firstShown_ page is redrawn
  // without moving the pointer.
  listCurrentFolder();
  DrawPage(1, false);
}

bool TOkiniForm::wheel(QWidget* widget, QEvent* event) {
  auto* w = static_cast<QWheelEvent*>(event);
  // Before the window is ready, wheel input is flushed and eaten.
  if (!ready()) {
    flush_.flush(InputFlush::kAll);
    return true;
  }
  // A delta of zero counts as down, and a pure horizontal wheel event therefore pages forward.
  const bool down = w->angleDelta().y() <= 0;
  // Over the grid, each wheel event moves one row of columns. Over the folder panel it moves to
  // the next or previous folder. Elsewhere it does nothing, but the event is still eaten.
  if (isUnder(widget, OkiniThumbPnl)) {
    hideNameLabel();
    if (down)
      stepForward(grid_.columns);
    else
      stepBack(grid_.columns);
  } else if (isUnder(widget, FolderPnl)) {
    if (down)
      tree_->nextFolder();
    else
      tree_->previousFolder();
  }
  flush_.flush(InputFlush::kAll);
  return true;
}

void TOkiniForm::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TOkiniForm::FormKeyDown(QKeyEvent* event) {
  // Keys act only when the window is ready. Input is flushed either way, so keys typed during a
  // slow page draw are dropped.
  if (ready()) {
    const KeyPress press = keyPressOf(event);
    runKeyAction(favoritesKeyAction(press.key, press.shift, press.ctrl));
  }
  flush_.flush(InputFlush::kAll);
}

void TOkiniForm::runKeyAction(FavoritesKeyAction action) {
  using A = FavoritesKeyAction;
  switch (action) {
    case A::kToggleSelectPage:
      // If any entry on the page is unselected, the whole page is selected. Otherwise only the
      // page's selections are cleared, and all frames are hidden because only this page's frames
      // can be showing.
      if (!allSelectedOnPage(listing_, firstShown_, slotCount())) {
        selectAllOnPage();
      } else {
        clearPageSelection(listing_, firstShown_, slotCount());
        hideAllFrames();
        repaint();
      }
      break;
    case A::kPageBack:
      // Page keys move by slotCount(); row keys move by grid_.columns.
      stepBack(slotCount());
      break;
    case A::kPageForward:
      stepForward(slotCount());
      break;
    case A::kRowBack:
      stepBack(grid_.columns);
      break;
    case A::kRowForward:
      stepForward(grid_.columns);
      break;
    case A::kFirstPage:
      toFirstPage();
      break;
    case A::kLastPage:
      toLastPage();
      break;
    case A::kPreviousFolder:
      tree_->previousFolder();
      break;
    case A::kNextFolder:
      tree_->nextFolder();
      break;
    case A::kClose:
      closeWith(Closing::kClosed);
      break;
    case A::kRemove:
      removeSelected(false);
      break;
    case A::kRename:
      renameSelected(false);
      break;
    case A::kRefresh:
      refreshSelected(false);
      break;
    case A::kNone:
      break;
  }
}

}  // namespace lumika
