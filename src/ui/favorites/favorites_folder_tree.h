#pragma once
// The favorites folder tree of the favorites window and of the add dialog: one tree view
// filled from the store's folder list, the walks to the previous and next folder, the tree's
// own mouse and expand events, and the folder dialog (rename, delete, create) on a right
// press. The window it sits in decides what opening a folder means (the favorites window
// lists it; the add dialog only remembers it).
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lumika {

class FavoritesStore;
class Prompter;

class FavoritesFolderTree : public QObject {
  Q_OBJECT

 public:
  // current: the window's favorites folder (CurrentFavoritesFolder, or the add dialog's own
  // folder); the tree reads and sets it.
  FavoritesFolderTree(QTreeWidget& tree, FavoritesStore& store, Prompter& prompter,
                      std::string& current, QWidget& window);
  ~FavoritesFolderTree() override;

  // Hooks of the window. Empty hooks do nothing (appReady: true).
  std::function<bool()> appReady;
  std::function<void(bool)> setAppReady;
  // Moves the focus to the window's focus sink.
  std::function<void()> focusSink;
  // The window's own lines after "…外したい場合は" when a folder to delete is not empty.
  std::vector<std::string> deleteInstructionLines;

  // BuildFavoritesTree: the root "お気に入り" and every folder of the store, sorted, with the
  // node of selectedPath (or the root) selected and expanded.
  void BuildFavoritesTree(const std::string& selectedPath);

  // The path of a node: the texts of its ancestors below the root and its own, joined by "\".
  std::string pathOf(const QTreeWidgetItem* item) const;
  // The node under a point of the tree's viewport (null for none).
  QTreeWidgetItem* itemAt(QPoint viewportPos) const;

  // Opens a node: nothing when its path is the current folder; else current := its path, the
  // node is expanded (unless the tree itself just expanded or collapsed it) and
  // folderOpened is told.
  void openItem(QTreeWidgetItem* item);
  // The walks of E/D, the arrow keys and the wheel.
  void previousFolder();
  void nextFolder();

  // The folder dialog for the current folder at a screen point, and what its result asks
  // for: delete the (empty) folder, or create "新しいフォルダ" and name it at once.
  void runFolderDialog(QPoint screenPos);
  // MakeBtn: TMakeFolderForm until a name that is new or a cancel; the new folder becomes the
  // current one and the tree is rebuilt. The new path, or nullopt when cancelled.
  std::optional<std::string> makeFolderWithDialog();

 signals:
  // A folder other than the current one was opened (current is already set to it).
  void folderOpened(const std::string& path);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumika
