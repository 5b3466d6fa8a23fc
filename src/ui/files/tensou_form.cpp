/*
 * Sets up a transfer: two route lines, a fixed notice, three check boxes each with a clickable
 * label, and the buttons 標準設定, キャンセル and 実行. The caller fills it with setRoute and setOptions
 * before running it, and reads options() back after 実行 accepts. The first box is the inverse of
 * copyLocked: checked means locked photos are skipped. When the transfer goes to the camera, the
 * date-folder box and its label are disabled.
 */
#include "ui/files/tensou_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/dialog_button.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {
// Turns a UTF-8 std::string into a QString.
QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
}  // namespace

TTensouForm::TTensouForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("転送"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(402, 161);
  setFont(proportionalGothic(12));
  auto label = [this](const char* name, const QString& text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setGeometry(r);
    return l;
  };
  TensouLbl1 = label("TensouLbl1", {}, {8, 8, kRouteLabelWidth, 16});
  TensouLbl2 = label("TensouLbl2", {}, {8, 26, kRouteLabelWidth, 16});
  TensouLbl3 =
      label("TensouLbl3", QStringLiteral("全ての写真の転送を開始します。"), {8, 44, 386, 16});
  auto check = [this](const char* name, int top) {
    auto* c = new QCheckBox(this);
    c->setObjectName(name);
    c->setGeometry(16, top, 18, 18);
    return c;
  };
  ReadOnlyChk = check("ReadOnlyChk", 66);
  ReadOnlyLbl =
      label("ReadOnlyLbl", QStringLiteral("カメラでロック（読込専用）してある写真は転送しない"),
            {36, 67, 358, 16});
  MovieChk = check("MovieChk", 86);
  MovieLbl = label("MovieLbl", QStringLiteral("動画ファイル（.mov，.avi，.mpg）も転送する"),
                   {36, 87, 358, 16});
  MakeFolderChk = check("MakeFolderChk", 106);
  MakeFolderLbl =
      label("MakeFolderLbl", QStringLiteral("「ファイル日付」フォルダを自動作成して転送"),
            {36, 107, 358, 16});
  // The labels are filtered so that a press on one toggles its box, as handled in eventFilter.
  for (QLabel* l : {ReadOnlyLbl, MovieLbl, MakeFolderLbl}) l->installEventFilter(this);

  auto button = [this](const char* name, const QString& text, QRect r) {
    return dialogButton(this, QString::fromLatin1(name), text, r);
  };
  HyoujunBtn = button("HyoujunBtn", QStringLiteral("標準設定"), {8, 130, 80, 25});
  HyoujunBtn->setToolTip(QStringLiteral("上記の転送設定を標準（２つともチェック）に戻します。"));
  CancelBtn = button("CancelBtn", QStringLiteral("キャンセル"), {232, 130, 80, 25});
  JikkouBtn = button("JikkouBtn", QStringLiteral("実行"), {316, 130, 80, 25});
  JikkouBtn->setDefault(true);
  // 標準設定 checks all three boxes.
  connect(HyoujunBtn, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : {ReadOnlyChk, MovieChk, MakeFolderChk}) c->setChecked(true);
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(JikkouBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TTensouForm::setRoute(const std::string& label1, const std::string& label2) {
  TensouLbl1->setText(qs(label1));
  TensouLbl2->setText(qs(label2));
}

void TTensouForm::setOptions(const TransferOptions& options, bool toCamera) {
  // The box is inverted on the way in and inverted back in options(). copyLocked true leaves the
  // box unchecked and reads back as true.
  ReadOnlyChk->setChecked(!options.copyLocked);
  MovieChk->setChecked(options.movies);
  MakeFolderChk->setChecked(options.dateFolders);
  // Disabling the box keeps its checked state, so options() still reports dateFolders as it was
  // set.
  MakeFolderChk->setEnabled(!toCamera);
  MakeFolderLbl->setEnabled(!toCamera);
}

TransferOptions TTensouForm::options() const {
  return {!ReadOnlyChk->isChecked(), MovieChk->isChecked(), MakeFolderChk->isChecked()};
}

// A press on an option's label toggles its box.
bool TTensouForm::eventFilter(QObject* watched, QEvent* event) {
  // Only presses on the three labels are taken; every other event goes to the base class.
  if (event->type() == QEvent::MouseButtonPress) {
    QCheckBox* box = watched == ReadOnlyLbl     ? ReadOnlyChk
                     : watched == MovieLbl      ? MovieChk
                     : watched == MakeFolderLbl ? MakeFolderChk
                                                : nullptr;
    // A press on the label of a disabled box does not toggle it and passes on.
    if (box && box->isEnabled()) {
      box->toggle();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace lumika
