#pragma once
// The small dialog that asks for the name of a new folder.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumika {

class Prompter;

class TMakeFolderForm : public QDialog {
  Q_OBJECT

 public:
  // The prompter tells about a name that cannot be a folder's.
  TMakeFolderForm(Prompter& prompter, QWidget* parent = nullptr);

  // The name, once the dialog closed with OK.
  std::string folderName() const;

  QLineEdit* NameEdit;
  QPushButton* MakeBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void MakeBtnClick();
  Prompter& prompter_;
};

}  // namespace lumika
