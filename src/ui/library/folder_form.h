#pragma once
// The small folder dialog of the tree: rename the current folder, delete it when empty, or
// create a new folder inside it. After a new folder is made the same dialog opens again in
// its rename-only form so that the folder gets its name.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumika {

class FolderTree;
class TMainForm;

class TFolderForm : public QDialog {
  Q_OBJECT

 public:
  enum Mode { kFolderMode, kRenameOnlyMode };
  // Results besides Accepted (renamed or closed unchanged) and Rejected.
  enum Result { kDeleteResult = 2, kCreateResult = 3 };

  TFolderForm(TMainForm& form, FolderTree& tree, const std::string& folder, Mode mode);

  // Places the dialog at a point of the screen, moved left and up so that it stays on the
  // screen and inside the main window's right and bottom edges.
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

  TMainForm& form_;
  FolderTree& tree_;
  std::string folder_;
};

}  // namespace lumika
