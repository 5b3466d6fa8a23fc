/*
 * Edits working copies of the three open-with paths; the caller reads them through paths() after
 * the dialog is accepted with 決定. Each row has a read-only caption, a clear button and a browse
 * button, both bound to the row index. Browsing calls browseDesktopEntry, starting in
 * browseFolder_ and preselecting the file chosen last. The check box and its label switch the
 * start folder between everybody's and the user's applications folder, and forget the remembered
 * file name.
 */
#include "ui/shell/app_set_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/session/open_with.h"
#include "ui/shell/desktop_entry_browser.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The window flags leave a fixed-size dialog with a title and a close button.
TAppSetForm::TAppSetForm(const std::array<std::string, 3>& paths, std::string programsDir,
                         std::string commonProgramsDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      paths_(paths),
      programsDir_(std::move(programsDir)),
      commonProgramsDir_(std::move(commonProgramsDir)),
      browseFolder_(commonProgramsDir_) {
  setObjectName(QStringLiteral("AppSetForm"));
  setWindowTitle(QStringLiteral("アプリケーションの設定"));
  setFixedSize(287, 168);
  setFont(proportionalGothic(12));
  static const char* const kRowLabels[] = {"アプリケーション１", "アプリケーション２",
                                           "アプリケーション３"};
  for (int k = 0; k < 3; ++k) {
    // Rows are 40 pixels apart, at tops 6, 46 and 86.
    const int top = 6 + k * 40;
    auto* label = new QLabel(QString::fromUtf8(kRowLabels[k]), this);
    label->setGeometry(8, top, 200, 14);
    // A reference into the array, so the new widget is stored in the member.
    QLineEdit*& edit = AppEdit[static_cast<size_t>(k)];
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("App%1Edit").arg(k + 1));
    edit->setReadOnly(true);
    edit->setGeometry(8, top + 15, 200, 20);
    edit->setText(qs(appEditCaption(paths_[static_cast<size_t>(k)])));
    QPushButton*& clearBtn = ClearBtn[static_cast<size_t>(k)];
    clearBtn = new QPushButton(QStringLiteral("クリア"), this);
    clearBtn->setObjectName(QStringLiteral("ClearBtn%1").arg(k + 1));
    clearBtn->setAutoDefault(false);
    clearBtn->setGeometry(212, top + 15, 42, 20);
    // k is captured by value, so each button acts on its own row.
    connect(clearBtn, &QPushButton::clicked, this, [this, k] { clear(k); });
    QPushButton*& folderBtn = FolderBtn[static_cast<size_t>(k)];
    folderBtn = new QPushButton(QStringLiteral("…"), this);
    folderBtn->setObjectName(QStringLiteral("FolderBtn%1").arg(k + 1));
    folderBtn->setAutoDefault(false);
    folderBtn->setGeometry(257, top + 15, 24, 20);
    connect(folderBtn, &QPushButton::clicked, this, [this, k] { browse(k); });
  }
  AllUserChk = new QCheckBox(this);
  AllUserChk->setObjectName(QStringLiteral("AllUserChk"));
  AllUserChk->setGeometry(8, 126, 16, 16);
  AllUserChk->setChecked(true);
  const QString hint = QStringLiteral(
      "Windows98/Meをお使いの場合、このチェックは関係ありません。WindowsXP/2000をお使いの場合、"
      "このチェックを外すと、ユーザー個別にインストールしたソフトから選択できます。");
  AllUserChk->setToolTip(hint);
  connect(AllUserChk, &QCheckBox::clicked, this, [this] { AllUserChkClick(); });
  AllUserLbl = new QLabel(QStringLiteral("AllUsersから選択"), this);
  AllUserLbl->setObjectName(QStringLiteral("AllUserLbl"));
  AllUserLbl->setGeometry(26, 126, 110, 16);
  AllUserLbl->setToolTip(hint);
  // The filter makes a press on the label act like a click on the box.
  AllUserLbl->installEventFilter(this);

  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  CancelBtn->setGeometry(124, 142, 75, 22);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  KetteiBtn = new QPushButton(QStringLiteral("決定"), this);
  KetteiBtn->setObjectName(QStringLiteral("KetteiBtn"));
  KetteiBtn->setDefault(true);
  KetteiBtn->setGeometry(206, 142, 75, 22);
  connect(KetteiBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAppSetForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AllUserLbl && event->type() == QEvent::MouseButtonPress) {
    // setChecked does not emit clicked, so the handler is called directly; the press is then
    // consumed.
    AllUserChk->setChecked(!AllUserChk->isChecked());
    AllUserChkClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAppSetForm::AllUserChkClick() {
  // The remembered file name belongs to the old folder, so it is dropped.
  browseFileName_.clear();
  browseFolder_ = AllUserChk->isChecked() ? commonProgramsDir_ : programsDir_;
}

void TAppSetForm::browse(int row) {
  // The focus moves to 決定 first, so a following Enter presses it.
  KetteiBtn->setFocus();
  const std::optional<std::string> chosen = browseDesktopEntry(
      this, QStringLiteral("アプリケーションのショートカットを選択してください"), browseFolder_,
      browseFileName_);
  // Cancelling the browse dialog leaves the row unchanged.
  if (!chosen) return;
  browseFileName_ = *chosen;
  paths_[static_cast<size_t>(row)] = *chosen;
  AppEdit[static_cast<size_t>(row)]->setText(qs(appCaption(*chosen)));
}

void TAppSetForm::clear(int row) {
  KetteiBtn->setFocus();
  // A cleared row stores an empty path.
  paths_[static_cast<size_t>(row)].clear();
  AppEdit[static_cast<size_t>(row)]->setText(QStringLiteral("（未設定）"));
}

}  // namespace lumika
