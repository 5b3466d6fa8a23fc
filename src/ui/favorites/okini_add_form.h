#pragma once
// The add-to-favorites dialog: the favorites folder tree, a button that makes a favorites
// folder, and the name under which the displayed photo is stored. "決定" adds it; the dialog
// then knows the new key.
#include <QDialog>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace lumika {

class FavoritesFolderTree;
class FavoritesStore;
class InputFlush;
class Prompter;

class TOkiniAddForm : public QDialog {
  Q_OBJECT

 public:
  // mainWindow: the window the dialog is centred over. appReady is the main window's ready
  // flag, cleared while the tree is built. folder: the favorites folder to start in. source:
  // the photo's full path; fileName: its name as listed (the name field's first text).
  TOkiniAddForm(QWidget& mainWindow, FavoritesStore& store, Prompter& prompter, bool& appReady,
                const std::string& folder, const std::string& source, const std::string& fileName,
                int clientHeight);
  ~TOkiniAddForm() override;

  // The favorites folder chosen in the dialog ("" = the root).
  const std::string& folder() const { return folder_; }
  // The key of the favorite added by "決定" (empty before).
  const std::string& addedKey() const { return addedKey_; }
  FavoritesFolderTree& folderTree() { return *tree_; }

  // Pending input is thrown away through it after keys and the wheel (none: nothing).
  InputFlush* inputFlush = nullptr;

  QWidget* FolderPnl;
  QWidget* SubFolderUePnl;
  QTreeWidget* OAFolderTree;
  QPushButton* MakeBtn;
  QLabel* NameLbl;
  QLineEdit* NameEdit;
  QPushButton* ClearBtn;
  QPushButton* KetteiBtn;
  QPushButton* DummyBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KetteiBtnClick();
  void MakeBtnClick();
  void ClearBtnClick();
  // True when the key was the dialog's own (not typed into NameEdit).
  bool FormKeyDown(QKeyEvent* event);
  bool FormMouseWheel(QWheelEvent* event);
  void flush();

  QWidget& mainWindow_;
  FavoritesStore& store_;
  Prompter& prompter_;
  bool& appReady_;
  std::string folder_;
  std::string source_;
  std::string fileName_;
  std::string addedKey_;
  std::unique_ptr<FavoritesFolderTree> tree_;
  bool activated_ = false;
};

}  // namespace lumika
