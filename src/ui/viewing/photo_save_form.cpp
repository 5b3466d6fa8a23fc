/*
 * A dialog that edits a copy of SaveOptions held in working_. The controls are a format choice, a
 * 1..10 JPEG quality bar with its caption, Exif and upper-case-extension boxes, and a
 * recommended-settings button. Signal handlers write each change into working_, and each show
 * reloads the controls from working_ with loaded_ false. run() centres the dialog on the parent's
 * window, clamps it to that screen, and reports acceptance. Clicks on the labels are forwarded to
 * their controls by eventFilter.
 */
#include "ui/viewing/photo_save_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

#include "core/session/message_geometry.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

Rect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

template <typename T>
T* make(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text = {}) {
  T* control = new T(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(x, y, w, h);
  if constexpr (!std::is_same_v<T, QSlider>) control->setText(text);
  return control;
}

}  // namespace

TPhotoSaveForm::TPhotoSaveForm(const SaveOptions& options, QWidget* parent)
    : QDialog(parent), working_(options) {
  setObjectName(QStringLiteral("PhotoSaveForm"));
  setWindowTitle(QStringLiteral("表示されている状態で写真を保存"));
  setFixedSize(321, 197);
  setFont(proportionalGothic(12));

  JpegBtn = make<QRadioButton>(this, "JpegBtn", 16, 14, 16, 17);
  JpegLbl = make<QLabel>(this, "JpegLbl", 34, 15, 80, 15, QStringLiteral("JPEG保存"));
  BmpBtn = make<QRadioButton>(this, "BmpBtn", 180, 14, 16, 17);
  BmpLbl = make<QLabel>(this, "BmpLbl", 198, 15, 60, 15, QStringLiteral("BMP保存"));
  BmpLbl2 = make<QLabel>(this, "BmpLbl2", 198, 31, 80, 15, QStringLiteral("（非圧縮）"));

  GashitsuLbl = make<QLabel>(this, "GashitsuLbl", 34, 40, 80, 15);
  KouasshukuLbl = make<QLabel>(this, "KouasshukuLbl", 34, 60, 40, 15, QStringLiteral("高圧縮"));
  JpegQBar = make<QSlider>(this, "JpegQBar", 74, 56, 120, 24);
  JpegQBar->setOrientation(Qt::Horizontal);
  // The bar's own range: 1 at the left (most compression) to 10 at the right (quality 100).
  JpegQBar->setRange(1, 10);
  JpegQBar->setPageStep(1);
  JpegQBar->setTickPosition(QSlider::TicksBelow);
  KougashitsuLbl =
      make<QLabel>(this, "KougashitsuLbl", 198, 60, 40, 15, QStringLiteral("高画質"));

  ExifChk = make<QCheckBox>(this, "ExifChk", 16, 96, 16, 17);
  ExifLbl = make<QLabel>(this, "ExifLbl", 34, 97, 120, 15, QStringLiteral("Exif情報を添付"));
  OomojiChk = make<QCheckBox>(this, "OomojiChk", 16, 120, 16, 17);
  OomojiLbl =
      make<QLabel>(this, "OomojiLbl", 34, 121, 120, 15, QStringLiteral("拡張子を大文字"));
  const QString hint = QStringLiteral("ここをチェックすると、拡張子を大文字にして保存します。");
  OomojiChk->setToolTip(hint);
  OomojiLbl->setToolTip(hint);

  SuishouBtn = make<QPushButton>(this, "SuishouBtn", 16, 158, 80, 25, QStringLiteral("推奨設定"));
  KetteiBtn = make<QPushButton>(this, "KetteiBtn", 140, 158, 80, 25, QStringLiteral("決定"));
  CancelBtn =
      make<QPushButton>(this, "CancelBtn", 228, 158, 80, 25, QStringLiteral("キャンセル"));
  KetteiBtn->setDefault(true);

  // After each click the focus goes back to 決定, so Enter still confirms.
  auto focusKettei = [this] { KetteiBtn->setFocus(); };
  connect(JpegBtn, &QRadioButton::clicked, this, [this, focusKettei] {
    focusKettei();
    // Format 1 is JPEG and 2 is BMP, matching the check in FormShow.
    working_.format = 1;
  });
  connect(BmpBtn, &QRadioButton::clicked, this, [this, focusKettei] {
    focusKettei();
    working_.format = 2;
  });
  connect(JpegQBar, &QSlider::valueChanged, this, [this](int v) { JpegQBarChange(v); });
  connect(ExifChk, &QCheckBox::toggled, this, [this](bool on) { working_.attachExif = on; });
  connect(OomojiChk, &QCheckBox::toggled, this, [this](bool on) {
    // While FormShow loads the controls (loaded_ false), toggling this box leaves upperCaseExt
    // untouched.
    if (loaded_) working_.upperCaseExt = on;
  });
  connect(ExifChk, &QCheckBox::clicked, this, focusKettei);
  connect(OomojiChk, &QCheckBox::clicked, this, focusKettei);
  connect(SuishouBtn, &QPushButton::clicked, this, [this] { SuishouBtnClick(); });
  connect(KetteiBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // These labels and the bar get the filter: labels pass their clicks to the controls, and the bar
  // passes its focus to 決定.
  for (QWidget* w : std::initializer_list<QWidget*>{JpegLbl, BmpLbl, BmpLbl2, ExifLbl, OomojiLbl,
                                                    JpegQBar})
    w->installEventFilter(this);
}

bool TPhotoSaveForm::run() {
  if (QWidget* main = parentWidget(); main != nullptr) {
    QWidget* window = main->window();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The frame's extra size is added so that the whole framed dialog is centred and clamped, not
    // just its client area.
    const QSize extra = window->frameGeometry().size() - window->size();
    const Rect target = centreAndClamp(
        toRect(window->frameGeometry()), {width() + extra.width(), height() + extra.height()},
        screen ? toRect(screen->availableGeometry()) : Rect{0, 0, 1 << 20, 1 << 20});
    move(target.left, target.top);
  }
  // True only when 決定 accepted the dialog.
  return exec() == QDialog::Accepted;
}

void TPhotoSaveForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every show reloads the controls from working_.
  FormShow();
}

void TPhotoSaveForm::FormShow() {
  loaded_ = false;
  (working_.format == 2 ? BmpBtn : JpegBtn)->setChecked(true);
  JpegQBar->setValue(working_.qualityStep);
  // Called directly because setValue emits valueChanged only when the value changes, and the
  // caption must be set either way.
  JpegQBarChange(JpegQBar->value());
  ExifChk->setChecked(working_.attachExif);
  OomojiChk->setChecked(working_.upperCaseExt);
  loaded_ = true;
  KetteiBtn->setFocus();
}

void TPhotoSaveForm::JpegQBarChange(int position) {
  working_.qualityStep = position;
  // The caption shown next to the bar comes from qualityStepCaption for the bar's position.
  GashitsuLbl->setText(qs(qualityStepCaption(position)));
}

void TPhotoSaveForm::SuishouBtnClick() {
  KetteiBtn->setFocus();
  // recommendSaveOptions fills working_ first, and the controls are then set to match it.
  recommendSaveOptions(working_);
  const bool wasLoaded = loaded_;
  // setChecked emits no clicked signal, so the format stays as recommendSaveOptions set it.
  JpegBtn->setChecked(true);
  JpegQBar->setValue(working_.qualityStep);
  ExifChk->setChecked(true);
  // loaded_ is true here, so the toggled handler writes false into upperCaseExt.
  OomojiChk->setChecked(false);
  loaded_ = wasLoaded;
}

bool TPhotoSaveForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == JpegQBar && event->type() == QEvent::FocusIn) {
    // Returning false lets the focus event go on as usual after the focus is moved.
    KetteiBtn->setFocus();  // the bar takes no keys; Enter still means "決定"
    return false;
  }
  // Only presses are taken over; all other events go to the dialog's default handling.
  if (event->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, event);
  if (watched == JpegLbl) {
    JpegBtn->click();
  } else if (watched == BmpLbl || watched == BmpLbl2) {
    BmpBtn->click();
  } else if (watched == ExifLbl) {
    ExifChk->click();
  } else if (watched == OomojiLbl) {
    OomojiChk->click();
  } else {
    return QDialog::eventFilter(watched, event);
  }
  // The press is consumed once it has been forwarded to a control.
  return true;
}

}  // namespace lumika
