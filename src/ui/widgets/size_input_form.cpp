/*
 * Builds the fixed-size green dialog for a custom photo view size and keeps its two edits in step
 * with a SizeInputModel. Each user edit, clear button and the keep-ratio check write to the model,
 * and showTexts copies the model's texts back into the edits. prepare fills the reference-size
 * labels, the check, the window radio buttons and the edits from a SizeInputStart, so it belongs
 * before each showing. Presses on the keep-ratio label and the radio buttons are caught in
 * eventFilter, and done checks the chosen size with customSizeRefusal, keeping the dialog open
 * when it refuses.
 */
#include "ui/widgets/size_input_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/services/prompter.h"
#include "ui/widgets/green_form.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Labels are 14 pixels high with white text; the pale green disabled colour is what shows KeepLbl
// dimmed once prepare disables it.
QLabel* whiteLabel(QWidget* parent, const QString& text, int left, int top, int width,
                   const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(QString::fromLatin1(name));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 200, 160));
  label->setPalette(pal);
  label->setGeometry(left, top, width, 14);
  return label;
}

}  // namespace

TSizeInputForm::TSizeInputForm(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompter_(prompter) {
  setObjectName(QStringLiteral("SizeInputForm"));
  setWindowTitle(QStringLiteral("任意のサイズ"));
  setFixedSize(174, 242);
  setFont(proportionalGothic(12));
  paintFormGreen(*this);

  GensunMidashiLbl = whiteLabel(this, QString(), 8, 4, 160, "GensunMidashiLbl");
  GensunLbl = whiteLabel(this, QString(), 16, 19, 150, "GensunLbl");
  KeepChk = new QCheckBox(this);
  KeepChk->setObjectName(QStringLiteral("KeepChk"));
  KeepChk->setGeometry(8, 37, 16, 16);
  KeepChk->setChecked(true);
  KeepLbl = whiteLabel(this, QStringLiteral("縦横比を保つ"), 26, 38, 100, "KeepLbl");
  // A plain QLabel ignores clicks, so the filter lets a press on the caption toggle KeepChk as the
  // box itself would.
  KeepLbl->installEventFilter(this);

  whiteLabel(this, QStringLiteral("横サイズ"), 8, 58, 50, "Label2");
  whiteLabel(this, QStringLiteral("（32～1024まで）"), 58, 58, 110, "Label3");
  WidthEdit = new QLineEdit(this);
  WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
  WidthEdit->setGeometry(8, 73, 80, 20);
  WClearBtn = new QPushButton(QStringLiteral("クリア"), this);
  WClearBtn->setObjectName(QStringLiteral("WClearBtn"));
  WClearBtn->setGeometry(94, 73, 50, 20);

  whiteLabel(this, QStringLiteral("縦サイズ"), 8, 98, 50, "Label5");
  whiteLabel(this, QStringLiteral("（32～768まで）"), 58, 98, 110, "Label6");
  HeightEdit = new QLineEdit(this);
  HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
  HeightEdit->setGeometry(8, 113, 80, 20);
  HClearBtn = new QPushButton(QStringLiteral("クリア"), this);
  HClearBtn->setObjectName(QStringLiteral("HClearBtn"));
  HClearBtn->setGeometry(94, 113, 50, 20);
  for (QLineEdit* edit : {WidthEdit, HeightEdit})
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  // With auto-default off, a focused clear button does not take over Enter, so KetteiBtn stays the
  // default button.
  for (QPushButton* b : {WClearBtn, HClearBtn}) b->setAutoDefault(false);

  whiteLabel(this, QStringLiteral("Lumika２Windowの大きさ"), 8, 139, 160, "Label4");
  static const char* const kNames[] = {"WinAutoBtn", "Win480Btn", "Win640Btn", "Win800Btn",
                                       "Win1024Btn"};
  static const char* const kCaptions[] = {" 自動決定", " 480x360表示用", " 640x480表示用",
                                          " 800x600表示用", "1024x768表示用"};
  // kNames and kCaptions each hold five entries, matching WinBtn; index i is the SizeWindowChoice
  // value read back in windowChoice. The buttons are 13 pixels apart, so the fifth sits at 153 + 4
  // * 13 = 205.
  for (size_t i = 0; i < WinBtn.size(); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kCaptions[i]), this);
    b->setObjectName(QString::fromLatin1(kNames[i]));
    QPalette bp = b->palette();
    bp.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(bp);
    b->setGeometry(14, 153 + static_cast<int>(i) * 13, 150, 14);
    b->installEventFilter(this);
    WinBtn[i] = b;
  }
  // The auto choice is only the default until prepare checks the button for the stored code.
  WinBtn[0]->setChecked(true);

  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  CancelBtn->setGeometry(8, 219, 76, 21);
  KetteiBtn = new QPushButton(QStringLiteral("決定"), this);
  KetteiBtn->setObjectName(QStringLiteral("KetteiBtn"));
  KetteiBtn->setDefault(true);
  KetteiBtn->setGeometry(90, 219, 76, 21);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(KetteiBtn, &QPushButton::clicked, this, &QDialog::accept);

  // textEdited fires for typing only, not for setText, so showTexts writing the model's text back
  // does not call this handler again.
  connect(WidthEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.setWidthText(text.toStdString());
    showTexts();
  });
  connect(HeightEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.setHeightText(text.toStdString());
    showTexts();
  });
  connect(WClearBtn, &QPushButton::clicked, this, [this] {
    model_.clearWidth();
    showTexts();
    WidthEdit->setFocus();
  });
  connect(HClearBtn, &QPushButton::clicked, this, [this] {
    model_.clearHeight();
    showTexts();
    HeightEdit->setFocus();
  });
  // toggled also fires for setChecked from prepare and eventFilter, so keepRatio follows every
  // change; clicked, below, fires only for a click on the box itself.
  connect(KeepChk, &QCheckBox::toggled, this, [this](bool on) { model_.keepRatio = on; });
  connect(KeepChk, &QCheckBox::clicked, this, [this] {
    if (model_.handlersActive) WidthEdit->setFocus();
  });
}

// Every step up to the edits runs with handlersActive false; only the two edit texts are set with
// it true.
void TSizeInputForm::prepare(const SizeInputStart& start) {
  model_.handlersActive = false;
  if (start.photoShown) {
    model_.setReference(start.refWidth, start.refHeight);
    GensunMidashiLbl->setText(start.zoomed ? QStringLiteral("現在の写真表示サイズ")
                                           : QStringLiteral("表示中写真の原寸サイズ"));
    GensunLbl->setText(QStringLiteral("%1x%2").arg(start.refWidth).arg(start.refHeight));
    KeepChk->setChecked(true);
    KeepChk->setEnabled(true);
    KeepLbl->setEnabled(true);
  } else {
    // Without a shown photo the reference is 0x0 and the check is off and disabled, so no ratio
    // can be kept.
    model_.setReference(0, 0);
    GensunLbl->setText(QStringLiteral("（未表示）"));
    KeepChk->setChecked(false);
    KeepChk->setEnabled(false);
    KeepLbl->setEnabled(false);
  }
  WinBtn[static_cast<size_t>(windowChoiceForCode(start.displaySizeCode))]->setChecked(true);
  // The edits are set with their handlers running again: with the ratio kept, the height
  // (set last) decides the pair.
  model_.handlersActive = true;
  // A stored width of 0 starts the width edit at 800, while the height is taken as stored:
  // customWidth 0 and customHeight 600 give "800" then "600".
  model_.setWidthText(std::to_string(start.customWidth == 0 ? 800 : start.customWidth));
  model_.setHeightText(std::to_string(start.customHeight));
  showTexts();
}

// Returns the index of the first checked button, or kAuto when none is checked.
SizeWindowChoice TSizeInputForm::windowChoice() const {
  for (size_t i = 0; i < WinBtn.size(); ++i)
    if (WinBtn[i]->isChecked()) return static_cast<SizeWindowChoice>(i);
  return SizeWindowChoice::kAuto;
}

void TSizeInputForm::showTexts() {
  // The pairs point at the model's texts, so each is read after the model's latest change; an edit
  // whose text already matches is left untouched.
  for (auto [edit, text] :
       {std::pair{WidthEdit, &model_.widthText()}, std::pair{HeightEdit, &model_.heightText()}}) {
    const QString wanted = qs(*text);
    if (edit->text() != wanted) edit->setText(wanted);
  }
}

bool TSizeInputForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == KeepLbl) {
      // A press on the label of a disabled check is still swallowed but changes nothing.
      // setChecked fires toggled but not clicked, so focus stays where it was.
      if (KeepChk->isEnabled()) KeepChk->setChecked(!KeepChk->isChecked());
      return true;
    }
    for (QRadioButton* b : WinBtn)
      if (watched == b) {
        b->setChecked(true);
        // Focus moves to KetteiBtn so that Enter then confirms the chosen layout.
        KetteiBtn->setFocus();
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

// Only an accept is checked; cancel and the close box pass straight to QDialog::done.
void TSizeInputForm::done(int result) {
  if (result == QDialog::Accepted) {
    if (const auto refusal = customSizeRefusal(chosenWidth(), chosenHeight(), windowChoice())) {
      prompter_.ShowMessageLines(*refusal);
      // A one-line refusal also puts the caret at the start of the width edit. Returning without
      // QDialog::done keeps the dialog open for another try.
      if (refusal->size() == 1) {
        WidthEdit->setCursorPosition(0);
        WidthEdit->setFocus();
      }
      return;
    }
  }
  QDialog::done(result);
}

}  // namespace lumika
