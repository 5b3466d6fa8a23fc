/*
 * Builds the rename dialog at fixed positions, checks the name on 決定 and places the dialog before
 * running it modally. The edit starts with the display text of the old name. 決定 maps that
 * unchanged text back to the old name's bytes, refuses a forbidden character through the prompter,
 * and otherwise stores the name and accepts. run returns the stored name only when the dialog was
 * accepted.
 */
#include "ui/library/rename_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/files/photo_file_commands.h"
#include "core/services/prompter.h"
#include "core/session/message_geometry.h"
#include "core/text/cp932.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/green_form.h"

namespace lumika {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
// Converts a Qt rectangle to the left, top, width and height Rect that the core placement code
// takes.
Rect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

TRenameForm::TRenameForm(const std::string& oldName, Prompter& prompter, QWidget* parent)
    : QDialog(parent), oldName_(oldName), prompter_(prompter) {
  setWindowTitle(QStringLiteral("表示中写真のファイル名を変更"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  paintFormGreen(*this, true);

  auto label = [this](const QString& text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setGeometry(r);
    return l;
  };
  RenameLbl1 = label(QStringLiteral("元のファイル名"), {12, 10, 150, 16});
  // The label and the edit show displayText of the name, which can differ from its bytes;
  // KetteiBtnClick compares against that same text.
  OldNameLbl = label(qs(displayText(oldName_)), {24, 28, 316, 16});
  OldNameLbl->setObjectName("OldNameLbl");
  RenameLbl2 = label(QStringLiteral("新しいファイル名"), {12, 54, 150, 16});
  RenameLbl3 = label(QStringLiteral("（拡張子は省略できます）"), {160, 54, 180, 16});
  NewNameEdit = new QLineEdit(this);
  NewNameEdit->setObjectName("NewNameEdit");
  NewNameEdit->setGeometry(24, 72, 316, 22);
  NewNameEdit->setText(qs(displayText(oldName_)));

  auto button = [this](const char* name, const QString& text, QRect r) {
    return dialogButton(this, QString::fromLatin1(name), text, r);
  };
  ClearBtn = button("ClearBtn", QStringLiteral("クリア"), {24, 106, 80, 25});
  CancelBtn = button("CancelBtn", QStringLiteral("キャンセル"), {164, 106, 80, 25});
  KetteiBtn = button("KetteiBtn", QStringLiteral("決定"), {260, 106, 80, 25});
  KetteiBtn->setDefault(true);
  connect(ClearBtn, &QPushButton::clicked, this, [this] {
    NewNameEdit->clear();
    NewNameEdit->setFocus();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(KetteiBtn, &QPushButton::clicked, this, [this] { KetteiBtnClick(); });
  setFixedSize(352, 142);
  NewNameEdit->setFocus();
}

void TRenameForm::KetteiBtnClick() {
  std::string name = NewNameEdit->text().toStdString();
  // A name the edit could show only converted keeps its own bytes while it is unchanged.
  if (name == displayText(oldName_)) name = oldName_;
  // On refusal the dialog stays open with the focus back in the edit, and newName_ keeps its
  // earlier value.
  if (hasForbiddenNameChar(name)) {
    prompter_.ShowMessageLines(
        {nameWord + "に「" + kForbiddenNameChars + "」の文字は使用できません。"});
    NewNameEdit->setFocus();
    return;
  }
  newName_ = name;
  accept();
}

std::optional<std::string> TRenameForm::run() {
  if (QWidget* active = QApplication::activeWindow()) {
    // The dialog is centred over the active window's frame and clamped to its screen's available
    // area. With no screen the clamp area is very large, so only the centring applies. Without an
    // active window the dialog is not moved.
    QScreen* screen = active->screen() ? active->screen() : QGuiApplication::primaryScreen();
    const Rect target =
        centreAndClamp(toRect(active->frameGeometry()), Size{width(), height()},
                       screen ? toRect(screen->availableGeometry()) : Rect{0, 0, 1 << 20, 1 << 20});
    move(target.left, target.top);
  }
  if (exec() != QDialog::Accepted) return std::nullopt;
  return newName_;
}

}  // namespace lumika
