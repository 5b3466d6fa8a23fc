#pragma once
// The settings dialog of the three open-with applications: each row shows the chosen desktop
// entry's name (or "（未設定）"), a button that clears it and one that browses for an entry,
// starting in the desktop's applications folder for all users or the user's own.
#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumika {

class TAppSetForm : public QDialog {
  Q_OBJECT

 public:
  // paths: the three entries as they are set; the dialog works on copies.
  // programsDir, commonProgramsDir: the user's and everybody's applications folders.
  TAppSetForm(const std::array<std::string, 3>& paths, std::string programsDir,
              std::string commonProgramsDir, QWidget* parent = nullptr);

  // The working copies: what "決定" stores.
  const std::array<std::string, 3>& paths() const { return paths_; }
  // Where the browse dialog starts now.
  const std::string& browseFolder() const { return browseFolder_; }

  std::array<QLineEdit*, 3> AppEdit{};
  std::array<QPushButton*, 3> ClearBtn{};
  std::array<QPushButton*, 3> FolderBtn{};
  QCheckBox* AllUserChk = nullptr;
  QLabel* AllUserLbl = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* KetteiBtn = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void browse(int row);
  void clear(int row);
  void AllUserChkClick();

  std::array<std::string, 3> paths_;
  std::string programsDir_, commonProgramsDir_;
  std::string browseFolder_;
  std::string browseFileName_;  // the browse dialog's last file name
};

}  // namespace lumika
