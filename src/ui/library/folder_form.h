#pragma once
// The small folder dialog of the tree: rename the current folder, delete it when empty, or
// create a new folder inside it. After a new folder is made the same dialog opens again in
// its rename-only form so that the folder gets its name. The main window's tree renames a
// folder on disk; the favorites windows rename a favorites folder of the store.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumika {

class FolderTree;
class MainFrame;

// The folder the dialog shows and what renaming it means.
struct FolderFormSubject {
  std::string caption;  // the folder label
  std::string hint;     // the label's hint
  std::string name;     // the edit's text
  // False for the favorites root: the edit is read-only, rename and delete are disabled and
  // MakeBtn has the focus.
  bool renamable = true;
  // Renames the folder to the edit's text; true closes the dialog, false keeps it open with
  // the edit focused.
  std::function<bool(const std::string& name)> rename;
};

class TFolderForm : public QDialog {
  Q_OBJECT

 public:
  enum Mode { kFolderMode, kRenameOnlyMode };
  // Results besides Accepted (renamed or closed unchanged) and Rejected.
  enum Result { kDeleteResult = 2, kCreateResult = 3 };

  // A folder on disk of the main window's tree.
  TFolderForm(MainFrame& form, FolderTree& tree, const std::string& folder, Mode mode);
  // Any other folder. bounds is the window whose right and bottom edges the dialog keeps
  // inside (the parent when null).
  TFolderForm(QWidget& parent, FolderFormSubject subject, Mode mode, QWidget* bounds = nullptr);

  // Places the dialog at a point of the screen, moved left and up so that it stays on the
  // screen and inside the bounding window's right and bottom edges.
  void placeAt(QPoint point);

  QLabel* FolderLbl = nullptr;
  QLineEdit* NameEdit = nullptr;
  QPushButton* HenkouBtn = nullptr;
  QPushButton* DelBtn = nullptr;
  QPushButton* MakeBtn = nullptr;
  QPushButton* TojiruBtn = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void HenkouBtnClick();

  QWidget* bounds_;
  FolderFormSubject subject_;
};

}  // namespace lumika
