/*
 * Asks for a new folder's name in a fixed 260x40 dialog. The edit starts with kNewFolderName
 * selected and focused, and 作成 is the default button, so Enter takes the name as typed. A name
 * with a forbidden character gets the prompter's one-line message and the dialog stays open with
 * focus back in the edit; otherwise the dialog accepts and the caller reads folderName(). Each
 * time it is shown, it centres on the active window, or on its parent when none is active.
 */
#include "ui/files/make_folder_form.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/library/folder_tree.h"
#include "core/services/prompter.h"
#include "ui/widgets/dialog_placement.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

TMakeFolderForm::TMakeFolderForm(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setWindowTitle(QStringLiteral("フォルダを作成"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(260, 40);
  setFont(proportionalGothic(12));
  NameEdit = new QLineEdit(QString::fromUtf8(kNewFolderName), this);
  NameEdit->setObjectName("NameEdit");
  NameEdit->setGeometry(8, 9, 180, 22);
  // Names are limited to 64 characters.
  NameEdit->setMaxLength(64);
  MakeBtn = new QPushButton(QStringLiteral("作成"), this);
  MakeBtn->setObjectName("MakeBtn");
  MakeBtn->setGeometry(194, 8, 58, 24);
  MakeBtn->setDefault(true);
  connect(MakeBtn, &QPushButton::clicked, this, [this] { MakeBtnClick(); });
  NameEdit->selectAll();
  NameEdit->setFocus();
}

std::string TMakeFolderForm::folderName() const { return NameEdit->text().toStdString(); }

void TMakeFolderForm::MakeBtnClick() {
  if (hasForbiddenFolderChar(folderName())) {
    prompter_.ShowMessageLines({forbiddenFolderCharsLine()});
    NameEdit->setFocus();
    return;
  }
  accept();
}

void TMakeFolderForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* anchor = QApplication::activeWindow();
  centreDialogOn(this, anchor ? anchor : parentWidget());
}

void TMakeFolderForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Repaints whenever the dialog becomes the active window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) repaint();
}

}  // namespace lumika
