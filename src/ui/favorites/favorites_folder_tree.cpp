/*
 * Keeps a QTreeWidget in step with a FavoritesTree model built from the store. Each item carries a
 * pointer to its FolderNode, a hash maps nodes back to items, and sync() pushes the model's
 * expansion, selection and icons onto the widget. An event filter takes over viewport presses and
 * turns them into select, sync and open steps, while the widget's expand and collapse signals
 * write back into the model. syncing_ keeps changes made by code from echoing back, and treeEvent_
 * marks that the widget itself expanded or collapsed a node. Rename, delete and create change the
 * store, rebuild the tree and report the new current folder through folderOpened.
 */
#include "ui/favorites/favorites_folder_tree.h"

#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/favorites/favorites_store.h"
#include "core/favorites/favorites_tree.h"
#include "core/library/folder_walk.h"
#include "core/services/prompter.h"
#include "ui/files/make_folder_form.h"
#include "ui/library/folder_form.h"
#include "ui/library/folder_pictures.h"

namespace lumika {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// Holds the model and the widget items; the public class forwards to it and reaches its members
// directly.
class FavoritesFolderTree::Impl : public QObject {
 public:
  Impl(FavoritesFolderTree& owner, QTreeWidget& tree, FavoritesStore& store, Prompter& prompter,
       std::string& current, QWidget& window)
      : owner_(owner),
        tree_(tree),
        store_(store),
        prompter_(prompter),
        current_(current),
        window_(window),
        viewport_(tree.viewport()) {
    tree_.setSelectionMode(QAbstractItemView::SingleSelection);
    tree_.setExpandsOnDoubleClick(false);
    tree_.setSortingEnabled(false);
    tree_.setHeaderHidden(true);
    tree_.setIconSize(QSize(16, 16));
    // The selection stays visible without the focus (the tree never keeps it).
    QPalette pal = tree_.palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
      pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    tree_.setPalette(pal);
    icons_[0] = QIcon(folderPicture(kFolderImage));
    icons_[1] = QIcon(folderPicture(kFolderOpenImage));
    // The tree is watched for focus and its viewport for the mouse, since mouse events are
    // delivered to the viewport.
    tree_.installEventFilter(this);
    viewport_->installEventFilter(this);
    connect(&tree_, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { expandedOrCollapsed(item, true); });
    connect(&tree_, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { expandedOrCollapsed(item, false); });
  }

  // --- The nodes and their items -------------------------------------------------------------

  void build(const std::string& selectedPath) {
    // Ready is off during the rebuild and restored after it. Replacing model_ frees the old nodes,
    // so items_ and every item's stored pointer are dropped in the same step by the clears below.
    const bool wasReady = ready();
    setReady(false);
    model_ = buildFavoritesTree(store_.folders(), selectedPath);
    syncing_ = true;
    tree_.setUpdatesEnabled(false);
    tree_.clear();
    items_.clear();
    addItems(model_.root.get(), nullptr);
    tree_.setUpdatesEnabled(true);
    syncing_ = false;
    // treeEvent_ is reset so that a flag left from before the rebuild cannot swallow the next
    // mouse press.
    treeEvent_ = false;
    sync();
    setReady(wasReady);
  }

  void addItems(const FolderNode* node, QTreeWidgetItem* parentItem) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem();
    item->setText(0, qs(node->text));
    // The item stores the node's address, which stays valid until the next build replaces model_.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    items_.insert(node, item);
    if (!parentItem) tree_.addTopLevelItem(item);
    for (const auto& child : node->children) addItems(child.get(), item);
  }

  FolderNode* nodeOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    return reinterpret_cast<FolderNode*>(item->data(0, Qt::UserRole).value<quintptr>());
  }

  void applyState(const FolderNode* node) {
    QTreeWidgetItem* item = items_.value(node, nullptr);
    if (!item) return;
    // Only the selected node gets the open-folder icon.
    item->setIcon(0, icons_[node == model_.selected ? 1 : 0]);
    for (const auto& child : node->children) applyState(child.get());
    item->setExpanded(node->expanded);
  }

  // Shows the nodes' expansion and the selection.
  void sync() {
    // There is nothing to show before the first build.
    if (!model_.root) return;
    syncing_ = true;
    applyState(model_.root.get());
    QTreeWidgetItem* current = items_.value(model_.selected, nullptr);
    {
      // Signals are blocked so that the selection set here is not reported as a change by the
      // widget.
      const QSignalBlocker block(&tree_);
      tree_.clearSelection();
      if (current) {
        tree_.setCurrentItem(current);
        current->setSelected(true);
      }
    }
    if (current) tree_.scrollToItem(current);
    syncing_ = false;
  }

  // --- Opening folders -----------------------------------------------------------------------

  void select(FolderNode* node) {
    // A null node leaves the selection as it was.
    if (node) model_.selected = node;
  }

  void open(FolderNode* node) {
    if (!node) return;
    const std::string path = favoritesNodePath(node);
    // Opening the current folder again does nothing: no expansion and no signal.
    if (path == current_) return;
    current_ = path;
    // When the widget itself expanded or collapsed the node, its expansion stays as it is;
    // otherwise opening expands it.
    if (!treeEvent_) node->expanded = true;
    sync();
    emit owner_.folderOpened(path);
  }

  void walk(FolderNode* target) {
    // A null target (no previous or next folder) only moves the focus.
    sink();
    if (!target) return;
    select(target);
    sync();
    open(target);
  }

  // --- Tree events ---------------------------------------------------------------------------

  void expandedOrCollapsed(QTreeWidgetItem* item, bool expanded) {
    // Expansions made by sync() or build() are ignored here.
    if (syncing_) return;
    FolderNode* node = nodeOf(item);
    if (!node) return;
    // The model keeps the new expansion even when the app is not ready, so the next sync keeps it;
    // only the opening waits for ready.
    node->expanded = expanded;
    sink();
    if (!ready()) return;
    // The flag stays set so that open() leaves the expansion alone and the mouse press that caused
    // it returns early.
    treeEvent_ = true;
    select(node);
    sync();
    open(node);
  }

  bool onExpandButton(QTreeWidgetItem* item, QPoint pos) const {
    const QRect rect = tree_.visualItemRect(item);
    // The expand button is taken to be the strip one indentation wide to the left of the item's
    // rectangle. Example: with indentation 20 and the item at x 40, presses at x 20 to 39 count.
    return pos.x() < rect.x() && pos.x() >= rect.x() - tree_.indentation();
  }

  void mouseDown(QMouseEvent* event) {
    sink();
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = tree_.itemAt(pos);
    // The expand button (and a double click) expands or collapses the node, which opens it;
    // the press that did it does nothing more.
    if (ready() && item && item->childCount() > 0 &&
        (event->type() == QEvent::MouseButtonDblClick || onExpandButton(item, pos)))
      item->setExpanded(!item->isExpanded());
    // Set by expandedOrCollapsed when the setExpanded above fired a signal; the flag is consumed
    // and the press ends here.
    if (treeEvent_) {
      treeEvent_ = false;
      return;
    }
    if (!ready()) return;
    if (FolderNode* node = nodeOf(tree_.itemAt(pos))) {
      select(node);
      sync();
      open(node);
    }
    // Only a single right press opens the folder dialog, not a right double click. The dialog is
    // placed 6 pixels below the pointer and opens for the current folder, which the press may just
    // have changed.
    if (event->button() == Qt::RightButton && event->type() == QEvent::MouseButtonPress)
      owner_.runFolderDialog(viewport_->mapToGlobal(pos) + QPoint(0, 6));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Press and double click are handled here and consumed, so the widget's own selection and
    // expansion by mouse never run.
    if (watched == viewport_) {
      switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
          mouseDown(static_cast<QMouseEvent*>(event));
          return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
          return true;  // the tree selects and expands only through the handlers here
        default:
          return false;
      }
    }
    // A focus-in on the tree calls the sink and is still delivered.
    if (watched == &tree_ && event->type() == QEvent::FocusIn) sink();
    return false;
  }

  // --- The folder dialog ---------------------------------------------------------------------

  // The folder dialog's view of a favorites folder; renaming it renames it in the store.
  FolderFormSubject subjectFor(const std::string& folder) {
    FolderFormSubject subject;
    // The empty path is the root: it gets the root caption for every field and cannot be renamed.
    if (folder.empty()) {
      subject.caption = subject.hint = subject.name = kFavoritesRootCaption;
      subject.renamable = false;
      return subject;
    }
    subject.hint = folder;
    // A long path is cut from the left to 284 pixels in the window's font, so its last folder
    // names stay visible.
    subject.caption =
        QFontMetrics(window_.font()).elidedText(qs(folder), Qt::ElideLeft, 284).toStdString();
    subject.name = favoriteNameOf(folder);
    // The rename callback copies the folder path as it was when the dialog opened.
    subject.rename = [this, folder](const std::string& name) { return rename(folder, name); };
    return subject;
  }

  bool rename(const std::string& folder, const std::string& name) {
    if (hasForbiddenFolderChar(name)) {
      prompter_.ShowMessageLines({forbiddenFolderCharsLine()});
      return false;
    }
    if (name.empty()) return false;  // a folder needs a name
    const std::optional<std::string> renamed = store_.RenameFavoritesFolder(folder, name);
    // When the store renames nothing, the result is true only if joining the folder's parent and
    // the name gives the folder back, that is, the name is unchanged.
    if (!renamed) return joinFavoritesPath(favoriteFolderOf(folder), name) == folder;
    current_ = *renamed;
    // The tree is rebuilt with the renamed folder selected before it is reported as opened.
    build(*renamed);
    emit owner_.folderOpened(*renamed);
    return true;
  }

  int execFolderForm(const std::string& folder, TFolderForm::Mode mode, QPoint screenPos) {
    TFolderForm dialog(window_, subjectFor(folder), mode, boundsWindow());
    dialog.placeAt(screenPos);
    return dialog.exec();
  }

  QWidget* boundsWindow() const {
    // The dialog gets the top-level window of this window's parent as its bounds, or this window
    // when it has no parent.
    QWidget* parent = window_.parentWidget();
    return parent ? parent->window() : &window_;
  }

  void deleteFolder(const std::string& folder) {
    // Nothing happens when the store refuses; deleteInstructionLines are the window's own lines
    // for that refusal.
    if (!store_.canDeleteFavoritesFolder(folder, owner_.deleteInstructionLines)) return;
    // The selection goes to the previous sibling (collapsed), else the parent, and that
    // folder is opened.
    FolderNode* node = model_.selected;
    // A neighbour is chosen only when the selected node is the folder being deleted; otherwise the
    // folder's parent path is opened.
    if (!node || favoritesNodePath(node) != folder) node = nullptr;
    FolderNode* target = nullptr;
    if (node) {
      target = node->previousSibling();
      if (target) {
        target->expanded = false;
      } else {
        target = node->parent;
      }
    }
    // Example: deleting X, which has a previous sibling W, opens W collapsed; deleting the first
    // child X of P opens P.
    const std::string next = target ? favoritesNodePath(target) : favoriteFolderOf(folder);
    current_ = next;
    // current_ is set before the store changes, and the tree is rebuilt with that path selected.
    store_.DeleteFavoritesFolder(folder);
    build(next);
    emit owner_.folderOpened(next);
  }

  void createNewFolder(const std::string& folder, QPoint screenPos) {
    const std::string path = joinFavoritesPath(folder, kNewFolderName);
    // An existing folder of that name blocks creation; no other name is tried.
    if (store_.hasFolder(path)) {
      prompter_.ShowMessageLines({"フォルダ名「新しいフォルダ」が", "すでに存在していますので",
                                  "新しいフォルダは作成できません。"});
      return;
    }
    if (!create(folder, kNewFolderName)) return;
    // The new folder's dialog opens at once in rename-only mode so that it can be named.
    execFolderForm(path, TFolderForm::kRenameOnlyMode, screenPos);
  }

  // Creates parent\name, makes it the current folder and shows it selected.
  bool create(const std::string& parent, const std::string& name) {
    // Ready is off while the store changes and the tree is rebuilt; folderOpened is sent only
    // after ready is restored.
    const bool wasReady = ready();
    setReady(false);
    const std::optional<std::string> made = store_.CreateFavoritesFolder(parent, name);
    if (made) {
      current_ = *made;
      build(*made);
    }
    setReady(wasReady);
    if (made) emit owner_.folderOpened(*made);
    return made.has_value();
  }

  // --- Hooks ---------------------------------------------------------------------------------

  bool ready() const { return !owner_.appReady || owner_.appReady(); }
  void setReady(bool on) {
    if (owner_.setAppReady) owner_.setAppReady(on);
  }
  void sink() {
    if (owner_.focusSink) owner_.focusSink();
  }

  FavoritesFolderTree& owner_;
  QTreeWidget& tree_;
  FavoritesStore& store_;
  Prompter& prompter_;
  // The window's current-folder string; open, rename, delete and create write it.
  std::string& current_;
  QWidget& window_;
  QWidget* viewport_;
  FavoritesTree model_;
  QHash<const FolderNode*, QTreeWidgetItem*> items_;
  // [0] is the closed folder for every node, [1] the open folder for the selected one.
  QIcon icons_[2];
  // Set when the widget expanded or collapsed a node itself; open() reads it and mouseDown()
  // consumes it.
  bool treeEvent_ = false;
  // True while this code changes the widget, so the expand signals it causes are ignored.
  bool syncing_ = false;
};

FavoritesFolderTree::FavoritesFolderTree(QTreeWidget& tree, FavoritesStore& store,
                                         Prompter& prompter, std::string& current, QWidget& window)
    : QObject(&window), impl_(new Impl(*this, tree, store, prompter, current, window)) {}

FavoritesFolderTree::~FavoritesFolderTree() = default;

void FavoritesFolderTree::BuildFavoritesTree(const std::string& selectedPath) {
  impl_->build(selectedPath);
}

std::string FavoritesFolderTree::pathOf(const QTreeWidgetItem* item) const {
  return favoritesNodePath(impl_->nodeOf(item));
}

QTreeWidgetItem* FavoritesFolderTree::itemAt(QPoint viewportPos) const {
  return impl_->tree_.itemAt(viewportPos);
}

// The same select, sync and open sequence as a click, for callers outside the tree.
void FavoritesFolderTree::openItem(QTreeWidgetItem* item) {
  FolderNode* node = impl_->nodeOf(item);
  if (!node) return;
  impl_->select(node);
  impl_->sync();
  impl_->open(node);
}

void FavoritesFolderTree::previousFolder() {
  impl_->walk(previousFolderNode(impl_->model_.selected));
}

void FavoritesFolderTree::nextFolder() { impl_->walk(nextFolderNode(impl_->model_.selected)); }

void FavoritesFolderTree::runFolderDialog(QPoint screenPos) {
  // The folder is copied first, since a rename in the dialog rewrites current_.
  const std::string folder = impl_->current_;
  const int result = impl_->execFolderForm(folder, TFolderForm::kFolderMode, screenPos);
  // The root (the empty path) is never deleted.
  if (result == TFolderForm::kDeleteResult && !folder.empty()) {
    impl_->deleteFolder(folder);
  } else if (result == TFolderForm::kCreateResult) {
    impl_->createNewFolder(folder, screenPos);
  }
  // The focus goes back to the sink whatever the dialog returned.
  impl_->sink();
}

std::optional<std::string> FavoritesFolderTree::makeFolderWithDialog() {
  // Loops until a cancel, a new name that is created, or a failed create; empty and existing names
  // ask again.
  while (true) {
    std::string name;
    {
      // The dialog is destroyed before any message is shown or the tree is rebuilt.
      TMakeFolderForm dialog(impl_->prompter_, &impl_->window_);
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      name = dialog.folderName();
    }
    if (name.empty()) continue;  // a folder needs a name
    const std::string path = joinFavoritesPath(impl_->current_, name);
    if (impl_->store_.hasFolder(path)) {
      impl_->prompter_.ShowMessageLines(
          {"入力されたお気に入りフォルダ名は", "すでに存在しています。"});
      continue;
    }
    if (impl_->create(impl_->current_, name)) return path;
    return std::nullopt;
  }
}

}  // namespace lumika
