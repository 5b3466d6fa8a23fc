#pragma once
// The dialog "表示中写真のファイル名を変更": the old name, an edit for the new one (prefilled with
// the old name; the extension may be left out) and the buttons クリア, キャンセル and 決定.
// 決定 refuses a name holding a character that file names cannot hold, with a message, and
// keeps the dialog open.
#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumika {

class Prompter;

class TRenameForm : public QDialog {
  Q_OBJECT

 public:
  TRenameForm(const std::string& oldName, Prompter& prompter, QWidget* parent = nullptr);

  // The name decided on (the old name's own bytes when the edit still shows it); empty when
  // the dialog was cancelled.
  std::string newName() const { return newName_; }

  // Centres the dialog over the active window (kept on the screen), runs it modally: the name
  // decided on, or nullopt on cancel.
  std::optional<std::string> run();

  QLabel* RenameLbl1 = nullptr;  // "元のファイル名"
  QLabel* RenameLbl2 = nullptr;  // "新しいファイル名"
  QLabel* RenameLbl3 = nullptr;  // "（拡張子は省略できます）"
  QLabel* OldNameLbl = nullptr;
  // What the refusal of a forbidden character calls the name ("ファイル名に「…」の文字は…").
  std::string nameWord = "ファイル名";
  QLineEdit* NewNameEdit = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* KetteiBtn = nullptr;

 private:
  void KetteiBtnClick();

  std::string oldName_;
  std::string newName_;
  Prompter& prompter_;
};

}  // namespace lumika
