/*
 * Builds the camera settings dialog as three rows of the same shape, then the hint lines, the
 * other-kinds box and the two closing buttons. Each row has a name edit with its clear button, a
 * read-only folder edit with its clear button, and a folder picker button. All buttons work on
 * model_, which is built from the settings at construction, and showRow redraws a row from it.
 * Typed names go into the model only when the picker runs or when done runs on closing, so callers
 * read model() after exec returns.
 */
#include "ui/files/tensou_set_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/services/folder_dlg.h"
#include "core/text/cp932.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {
QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
// The y of each row's edits, 39 pixels apart; each row's caption sits 15 pixels above it, so row
// 1's caption is at y 9.
const int kRowTops[] = {24, 63, 102};
const char* const kRowLabels[] = {"デジタルカメラ１", "デジタルカメラ２", "デジタルカメラ３"};
const char* const kHint =
    "※デジタルカメラをつないだときにドライブとして認識されないタイプのデジタルカメラでは、"
    "この機能（デジカメ転送）は利用できません。";
}  // namespace

// model_ is built from settings, and the dialog changes only model_. platform_ is held by
// reference for the folder picker, so the Platform must outlive the dialog.
TTensouSetForm::TTensouSetForm(const AppSettings& settings, Platform& platform, QWidget* parent)
    : QDialog(parent), model_(settings), platform_(platform) {
  setWindowTitle(QStringLiteral("転送デジタルカメラ（またはカードリーダーなど）の設定"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The dialog is 24 pixels taller than the three rows need, for the box of today's kinds.
  setFixedSize(604, 192);
  setFont(proportionalGothic(12));
  auto button = [this](const QString& name, const QString& text, QRect r) {
    return dialogButton(this, name, text, r);
  };
  // n is the 1-based camera number that the model's methods take, and k is its 0-based index into
  // the widget arrays and kRowTops. For example, n = 2 gives k = 1 and a row top of 63.
  for (int n = 1; n <= 3; ++n) {
    const size_t k = static_cast<size_t>(n - 1);
    const int top = kRowTops[k];
    const QString num = QString::number(n);
    auto* rowLabel = new QLabel(QString::fromUtf8(kRowLabels[k]), this);
    rowLabel->setGeometry(8, top - 15, 150, 14);
    CameraEdit[k] = new QLineEdit(this);
    CameraEdit[k]->setObjectName("Camera" + num + "Edit");
    CameraEdit[k]->setGeometry(8, top, 150, 21);
    CameraEdit[k]->setMaxLength(static_cast<int>(kCameraNameLength));
    ClearNBtn[k] = button("ClearN" + num + "Btn", QStringLiteral("クリア"), {160, top, 40, 21});
    FolderEdit[k] = new QLineEdit(this);
    FolderEdit[k]->setObjectName("Folder" + num + "Edit");
    FolderEdit[k]->setGeometry(206, top, 325, 21);
    // The folder is set only through the picker or cleared by its button, so the edit takes no
    // typing and no input-method text.
    FolderEdit[k]->setReadOnly(true);
    FolderEdit[k]->setFocusPolicy(Qt::ClickFocus);
    FolderEdit[k]->setAttribute(Qt::WA_InputMethodEnabled, false);
    ClearBtn[k] = button("Clear" + num + "Btn", QStringLiteral("クリア"), {533, top, 40, 21});
    FolderBtn[k] = button("Folder" + num + "Btn", {}, {575, top, 22, 21});
    FolderBtn[k]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // Fills the row's two edits from the model, so both must exist before this call.
    showRow(n);
    // Clearing a name changes the model at once as well as the edit. The focus goes back to the
    // edit so a new name can be typed.
    connect(ClearNBtn[k], &QPushButton::clicked, this, [this, n, k] {
      model_.clearName(n);
      CameraEdit[k]->clear();
      CameraEdit[k]->setFocus();
    });
    // Clearing a folder empties it in the model and shows kNoCameraFolderText in its place.
    // KetteiBtn is created after this loop, but it exists by the time any button can be clicked.
    connect(ClearBtn[k], &QPushButton::clicked, this, [this, n, k] {
      model_.clearFolder(n);
      FolderEdit[k]->setText(qs(kNoCameraFolderText));
      KetteiBtn->setFocus();
    });
    connect(FolderBtn[k], &QPushButton::clicked, this, [this, n] { FolderBtnClick(n); });
  }
  Label3 = new QLabel(
      QStringLiteral("デジタルカメラをつないで写真の入っているフォルダを指定してください。"), this);
  Label3->setGeometry(8, 128, 420, 14);
  Label4 = new QLabel(
      QStringLiteral(
          "カメラ名は自由に決められます。カメラ以外の機器やＰＣのフォルダでもＯＫです。"),
      this);
  Label4->setGeometry(8, 146, 420, 14);
  // Both hint lines carry kHint as their tooltip.
  for (QLabel* l : {Label3, Label4}) l->setToolTip(QString::fromUtf8(kHint));
  OtherKindsChk = new QCheckBox(QStringLiteral("RAW・HEIF・MP4なども転送する"), this);
  OtherKindsChk->setObjectName(QStringLiteral("OtherKindsChk"));
  OtherKindsChk->setGeometry(8, 168, 420, 18);
  OtherKindsChk->setToolTip(QStringLiteral(
      "カメラやスマートフォンのRAW画像（.cr2，.nef，.arw，.dngなど）、HEIF画像（.heic，.hif）、"
      "動画（.mp4，.mtsなど）、PNGなどの画像も、写真や動画と同じように転送・振り分けします。"));
  CancelBtn = button("CancelBtn", QStringLiteral("キャンセル"), {436, 136, 78, 25});
  KetteiBtn = button("KetteiBtn", QStringLiteral("決定"), {518, 136, 78, 25});
  // As the default button, KetteiBtn accepts the dialog when Enter is pressed in an edit.
  KetteiBtn->setDefault(true);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(KetteiBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// The box only passes its state through; the caller loads the value from the extra-settings file
// and writes it back there.
void TTensouSetForm::setOtherKinds(bool on) { OtherKindsChk->setChecked(on); }
bool TTensouSetForm::otherKinds() const { return OtherKindsChk->isChecked(); }

// Redraws row n from the model. The name is shown as the model gives it, and the folder goes
// through displayText first.
void TTensouSetForm::showRow(int n) {
  const size_t k = static_cast<size_t>(n - 1);
  CameraEdit[k]->setText(qs(model_.nameText(n)));
  FolderEdit[k]->setText(qs(displayText(model_.folderText(n))));
}

// The focus moves to KetteiBtn before the picker opens. If the picker is cancelled, the model and
// the row stay as they were.
void TTensouSetForm::FolderBtnClick(int n) {
  KetteiBtn->setFocus();
  TFolderDlg picker(&platform_);
  picker.Title = "「デジタルカメラ(" + std::to_string(n) + ")」のフォルダを設定";
  if (!picker.Execute()) return;
  // The name edit may have been typed into: what it shows is the name the folder may fill.
  model_.setNameText(n, CameraEdit[static_cast<size_t>(n - 1)]->text().toStdString());
  // Runs after the typed name is in the model, because choosing a folder may fill the name.
  // showRow then shows both values as the model now holds them.
  model_.chooseFolder(n, picker.FolderName);
  showRow(n);
}

// On any close the edits' texts become the working values.
void TTensouSetForm::done(int result) {
  // Runs on accept, on reject and on the close button alike, so the model takes the edits' texts
  // even when the dialog is cancelled; the binder reads it only on Accepted. The folder passes
  // back its own model value, because the folder edit cannot be typed into.
  for (int n = 1; n <= 3; ++n) {
    const size_t k = static_cast<size_t>(n - 1);
    model_.takeEditTexts(n, CameraEdit[k]->text().toStdString(), model_.folderText(n));
  }
  // The base done must still run to close the dialog and set its result.
  QDialog::done(result);
}

}  // namespace lumika
