/*
 * Shows the FolderTree model in a QTreeWidget and routes the folder panel's radios, captions and
 * buttons to it. The panel registers itself as the tree's view. treeChanged rebuilds the items
 * only when the tree's structure version changes, then reapplies icons, expansion and selection
 * with syncing_ set and signals blocked, so the widget's reactions do not feed back. The event
 * filter takes every press on the viewport and passes it to tree_.mouseDown, which decides whether
 * the folder dialog opens. Releases and moves are swallowed, so the widget never selects on its
 * own. Thumbnail or view drags over a node of a configured folder slot end in a drop signal. The
 * tree's view callbacks are forwarded to the form or emitted as signals.
 */
#include "ui/library/folder_panel.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/session/main_session.h"
#include "core/text/cp932.h"
#include "ui/library/folder_form.h"
#include "ui/library/folder_pictures.h"
#include "ui/library/view_drag.h"
#include "core/services/open_document.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"
#include "ui/thumbs/thumb_drag.h"

namespace lumika {

namespace {

constexpr quintptr kNoNode = 0;

}  // namespace

FolderPanel::FolderPanel(MainFrame& form, MainSession& session, Platform& platform)
    : QObject(), form_(form), ui_(form.folderControls()), session_(session), platform_(platform), tree_(session.tree) {
  tree_.setView(this);
  // The settings are saved together with the window's current position.
  tree_.saveSettings = [this] { session_.saveSettings(form_.currentPos()); };
  form_.commands().add(CommandId::kPreviousFolder, [this] { tree_.previousFolder(); });
  form_.commands().add(CommandId::kNextFolder, [this] { tree_.nextFolder(); });

  QTreeWidget* t = ui_.FolderTree;
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setExpandsOnDoubleClick(false);
  t->setIconSize(QSize(16, 16));
  // The selection stays visible when the tree has no focus (it never keeps it).
  QPalette pal = t->palette();
  // The active highlight colours are copied into the inactive group.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
  t->setPalette(pal);
  treeWidget_ = t;
  treeViewport_ = t->viewport();
  // The widget is filtered for FocusIn, and its viewport for mouse and drag events.
  t->installEventFilter(this);
  t->viewport()->installEventFilter(this);
  t->viewport()->setAcceptDrops(true);
  connect(t, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { FolderTreeExpandedOrCollapsed(item, true); });
  connect(t, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* item) { FolderTreeExpandedOrCollapsed(item, false); });

  // Four icons, indexes 0 to 3. applyState masks node indexes into this range.
  for (int i = 0; i < 4; ++i) icons_[static_cast<size_t>(i)] = QIcon(folderPicture(i));

  for (int k = 0; k < 3; ++k) {
    connect(ui_.FolderRadio[k], &QRadioButton::clicked, this,
            [this, k] { radioOrCaptionClick(k + 1); });
    ui_.FolderLbl[k]->installEventFilter(this);
    ui_.FolderLblB[k]->installEventFilter(this);
    connect(ui_.FolderBtn[k], &QPushButton::clicked, this, [this, k] {
      // The root buttons act only when commands are allowed and the session has been activated
      // once.
      if (form_.commandAllowed() && session_.activatedOnce) tree_.setRoot(k + 1);
    });
  }
  connect(ui_.OpenBtn, &QPushButton::clicked, this, [this] {
    if (form_.commandAllowed() && session_.activatedOnce) tree_.openOtherFolder();
    focusDummy();
  });
  connect(ui_.ExplorerBtn, &QPushButton::clicked, this, [this] {
    if (form_.commandAllowed() && session_.activatedOnce)
      openDocumentOrTell(platform_, session_.prompter, tree_.explorerFolder());
    focusDummy();
  });

  openFolderDialog = [this](const std::string& folder, QPoint pos) {
    runFolderDialog(folder, pos);
  };
}

FolderPanel::~FolderPanel() {
  tree_.setView(nullptr);
  // The replacement saveSettings captures the session, not this, so the tree can still save after
  // the panel is gone. It uses the stored window position instead of asking the form.
  MainSession& session = session_;  // the panel is gone when this runs
  tree_.saveSettings = [&session] {
    session.saveSettings({session.settings.windowLeft, session.settings.windowTop});
  };
  while (busyDepth_-- > 0) QApplication::restoreOverrideCursor();
}

FolderNode* FolderPanel::nodeOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  // The node pointer is stored in the item's UserRole as a quintptr. A null item yields null.
  return reinterpret_cast<FolderNode*>(item->data(0, Qt::UserRole).value<quintptr>());
}

// --- Showing the nodes ------------------------------------------------------------------------

void FolderPanel::addItems(const FolderNode* node, QTreeWidgetItem* parentItem) {
  // The items are built depth-first, mirroring node->children, and each node is recorded in items_
  // so itemOf can find its item.
  auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem();
  item->setText(0, QString::fromStdString(displayText(node->text)));
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
  items_.insert(node, item);
  if (!parentItem) ui_.FolderTree->addTopLevelItem(item);
  for (const auto& child : node->children) addItems(child.get(), item);
}

void FolderPanel::applyState(const FolderNode* node) {
  QTreeWidgetItem* item = itemOf(node);
  if (!item) return;
  const bool selected = node == tree_.selected();
  // The picture of a selected node is its open one.
  item->setIcon(0,
                icons_[static_cast<size_t>(selected ? node->selectedIndex : node->imageIndex) & 3]);
  for (const auto& child : node->children) applyState(child.get());
  // This emits itemExpanded or itemCollapsed. treeChanged has set syncing_, so
  // FolderTreeExpandedOrCollapsed ignores them.
  item->setExpanded(node->expanded);
}

void FolderPanel::treeChanged() {
  QTreeWidget* t = ui_.FolderTree;
  syncing_ = true;
  t->setUpdatesEnabled(false);
  // When the structure version is unchanged, the existing items are kept and only their state is
  // refreshed.
  if (shownVersion_ != tree_.structureVersion()) {
    t->clear();
    items_.clear();
    if (tree_.root()) addItems(tree_.root(), nullptr);
    shownVersion_ = tree_.structureVersion();
  }
  if (tree_.root()) applyState(tree_.root());
  QTreeWidgetItem* current = itemOf(tree_.selected());
  {
    // Blocked, so clearing and setting the selection emits no selection signals.
    const QSignalBlocker block(t);
    t->clearSelection();
    if (current) {
      t->setCurrentItem(current);
      current->setSelected(true);
    }
  }
  t->setUpdatesEnabled(true);
  // Scrolling happens after updates are enabled again, so the widget lays out the item it scrolls
  // to.
  if (current) t->scrollToItem(current);
  syncing_ = false;
}

// --- Tree events ------------------------------------------------------------------------------

void FolderPanel::FolderTreeExpandedOrCollapsed(QTreeWidgetItem* item, bool expanded) {
  // Expansions made by treeChanged are not reported back to the tree.
  if (syncing_) return;
  FolderNode* node = nodeOf(item);
  if (!node) return;
  node->expanded = expanded;
  tree_.nodeExpandedOrCollapsed(node);
}

bool FolderPanel::onExpandButton(QTreeWidgetItem* item, QPoint pos) const {
  const QRect rect = ui_.FolderTree->visualItemRect(item);
  // The button lies in the indentation strip left of the item's rectangle. With the rect at x 40
  // and an indentation of 20, x from 20 to 39 counts as the button.
  return pos.x() < rect.x() && pos.x() >= rect.x() - ui_.FolderTree->indentation();
}

void FolderPanel::FolderTreeMouseDown(QMouseEvent* event) {
  if (!form_.commandAllowed()) return;
  const QPoint pos = event->position().toPoint();
  QTreeWidgetItem* item = ui_.FolderTree->itemAt(pos);
  // The expand button (and a double click) expands or collapses the node; that opens it, and
  // the press that did it is then swallowed like any press after an expand.
  if (item && item->childCount() > 0 &&
      (event->type() == QEvent::MouseButtonDblClick || onExpandButton(item, pos))) {
    // The toggle emits the expand or collapse signal, which updates the node and the tree before
    // the item is looked up again at the same point.
    item->setExpanded(!item->isExpanded());
    item = ui_.FolderTree->itemAt(pos);
  }
  // The tree gets the node (or null for empty space) and whether the right button was used. It
  // answers whether the folder dialog should open.
  const bool dialog = tree_.mouseDown(nodeOf(item), event->button() == Qt::RightButton);
  if (dialog && openFolderDialog) {
    const QPoint treeTop = ui_.FolderTree->mapToGlobal(QPoint(0, 0));
    // The dialog opens for the session's current folder, at the press's screen x and 6 pixels
    // below the press's y.
    openFolderDialog(session_.list.currentFolder,
                     QPoint(event->globalPosition().toPoint().x(), treeTop.y() + pos.y() + 6));
  }
}

FolderNode* FolderPanel::dropNode(QPointF pos) const {
  // There is no drop target unless one of the configured folder slots is open.
  if (session_.list.folderSlot <= 0) return nullptr;
  return nodeOf(ui_.FolderTree->itemAt(pos.toPoint()));
}

bool FolderPanel::FolderTreeDragEvent(QEvent* event) {
  // DragLeave is not a QDropEvent, so it is handled before the cast.
  if (event->type() == QEvent::DragLeave) return true;
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<ThumbDragItem> entry = thumbDragItem(drop->mimeData());
  const bool fromView = isViewDrag(drop->mimeData());
  // Only a strip thumbnail or the big view, and only while a configured folder is shown.
  if ((!entry && !fromView) || session_.list.folderSlot <= 0) {
    drop->ignore();
    return true;
  }
  FolderNode* node = dropNode(drop->position());
  switch (event->type()) {
    case QEvent::DragEnter:
      // Taken anywhere on the tree, so that the moves over its nodes follow.
      drop->acceptProposedAction();
      return true;
    case QEvent::DragMove:
      if (node) {
        drop->acceptProposedAction();
      } else {
        drop->ignore();
      }
      return true;
    case QEvent::Drop: {
      // A drop is refused where there is no node or while commands are not allowed.
      if (!node || !form_.commandAllowed()) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      if (fromView) {
        // The move itself is left to the receiver of the signal.
        emit viewDroppedOnFolder(tree_.nodeFolder(node));
      } else {
        emit photoDroppedOnFolder(entry->path, tree_.nodeFolder(node));
      }
      return true;
    }
    default:
      return false;
  }
}

void FolderPanel::runFolderDialog(const std::string& folder, QPoint screenPos) {
  int result;
  {
    // The scope destroys the dialog before the tree acts on its result.
    TFolderForm dialog(form_, tree_, folder, TFolderForm::kFolderMode);
    dialog.placeAt(screenPos);
    result = dialog.exec();
  }
  if (result == TFolderForm::kDeleteResult) {
    tree_.deleteCurrentFolder();
  } else if (result == TFolderForm::kCreateResult) {
    if (auto made = tree_.createNewFolder()) {
      // The newly made folder gets its name in a second, rename-only dialog at the same point.
      TFolderForm dialog(form_, tree_, *made, TFolderForm::kRenameOnlyMode);
      dialog.placeAt(screenPos);
      dialog.exec();
    }
  }
  // After either dialog the focus goes to the form's focus sink.
  focusDummy();
}

bool FolderPanel::eventFilter(QObject* watched, QEvent* event) {
  // Only the pointers kept at the start are compared: while the window is destroyed, the tree
  // still sends events to its filters when it is no longer a whole tree to ask anything of.
  if (watched == treeViewport_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        FolderTreeMouseDown(static_cast<QMouseEvent*>(event));
        // Swallowed, so the widget's own selection and expansion never run on a press.
        return true;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return true;  // the tree selects and expands only through the commands
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::DragLeave:
      case QEvent::Drop:
        return FolderTreeDragEvent(event);
      default:
        return false;
    }
  }
  // The tree never keeps the focus; it is handed to the sink while the event still reaches the
  // tree.
  if (watched == treeWidget_ && event->type() == QEvent::FocusIn) {
    focusDummy();
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    for (int k = 0; k < 3; ++k) {
      // A click on a slot's caption acts like a click on that slot's radio.
      if (watched == ui_.FolderLbl[k] || watched == ui_.FolderLblB[k]) {
        radioOrCaptionClick(k + 1);
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void FolderPanel::radioOrCaptionClick(int k) {
  if (!form_.commandAllowed()) {
    // When a click is refused, the radios are reset to the slot currently open.
    checkRadio(session_.list.folderSlot);
    return;
  }
  tree_.radioClicked(k);
}

// --- FolderTreeView ---------------------------------------------------------------------------

void FolderPanel::checkRadio(int slot) {
  for (int k = 0; k < 3; ++k) {
    QRadioButton* radio = ui_.FolderRadio[k];
    const QSignalBlocker block(radio);
    // Auto-exclusive is turned off so the checked radio can be unchecked, and a slot of 0 leaves
    // none checked.
    radio->setAutoExclusive(false);
    radio->setChecked(k + 1 == slot);
    radio->setAutoExclusive(true);
  }
}

void FolderPanel::focusDummy() { form_.focusSink(); }

void FolderPanel::updateFolderCaptions() { form_.UpdateFolderCaptions(); }

void FolderPanel::paintStripGrey() {
  emit stripToGrey();
}

void FolderPanel::redrawStrips(int first, bool resetSelection) {
  emit stripsToRedraw(first, resetSelection);
}

void FolderPanel::showPhoto(int index) {
  emit photoToShow(index);
}

void FolderPanel::setBusy(bool busy) {
  if (busy) {
    ++busyDepth_;
    // Each busy call pushes one wait cursor and each non-busy call pops one. A non-busy call at
    // depth 0 does nothing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0) {
    --busyDepth_;
    QApplication::restoreOverrideCursor();
  }
}

void FolderPanel::showStandardMessage(const std::string& text) {
  // The form is repainted before and after the error box.
  form_.repaint();
  platform_.showErrorBox(text);
  form_.repaint();
}

// Without a callback, this reports that no slideshow is running.
bool FolderPanel::slideRunning() { return slideRunning_ && slideRunning_(); }

void FolderPanel::stopSlideshow() {
  emit slideshowToStop();
}

}  // namespace lumika
