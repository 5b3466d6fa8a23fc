/*
 * Builds the slideshow settings dialog in code at fixed coordinates, fills it from the stored
 * settings, and writes the settings back when a start button is pressed. The constructor creates
 * the group boxes, lists and radio groups and connects the signals, then FormShow maps each stored
 * value onto a control through the conversion helpers. apply checks the custom interval first and
 * only then writes every setting, updates the main frame's menu checks and captions, saves, and
 * closes the dialog with kStart or kFullStart. Changing a list or clicking a group box or the
 * dialog's background puts the focus back on StartBtn, so Enter starts the show.
 */
#include "ui/slideshow/slide_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/session/main_session.h"
#include "core/slideshow/slide_dialog_values.h"
#include "core/slideshow/transition_tables.h"
#include "ui/widgets/japanese_fonts.h"
#include "ui/frame/main_frame.h"

namespace lumika {

namespace {

// Both speed lists have five rows with the fastest at row 0; they differ only in which row carries
// the 標準 mark, row 2 here and row 3 in kPageSpeeds.
const QStringList kSpeeds5 = {QStringLiteral("速さ５（速い）"), QStringLiteral("速さ４"),
                              QStringLiteral("速さ３（標準）"), QStringLiteral("速さ２"),
                              QStringLiteral("速さ１（繊細）")};
const QStringList kPageSpeeds = {QStringLiteral("速さ５（速い）"), QStringLiteral("速さ４"),
                                 QStringLiteral("速さ３"), QStringLiteral("速さ２（標準）"),
                                 QStringLiteral("速さ１（繊細）")};

// Sets the object name and absolute geometry and returns the same widget, so creating, placing and
// assigning fit in one expression; the parent given to the widget's constructor owns it.
template <typename W>
W* place(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

// Every list is 22 pixels high; only the position and width vary.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, int x, int y,
                int w) {
  auto* box = place(new QComboBox(parent), name, x, y, w, 22);
  box->addItems(items);
  return box;
}

// An index outside the list selects row 0; for example, 7 in a four-row list shows row 0.
void selectIndex(QComboBox* box, int index) {
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

}  // namespace

// The dialog's parent is over when given, otherwise the main form; every widget below is created
// with new under this dialog or one of its group boxes, so Qt frees them with it.
TSlideForm::TSlideForm(MainFrame& mainForm, MainSession& session, bool fullScreenOpen,
                       QWidget* over)
    : QDialog(over != nullptr ? over : &mainForm),
      main_(mainForm), session_(session), fullScreenOpen_(fullScreenOpen) {
  setObjectName(QStringLiteral("SlideForm"));
  setWindowTitle(QStringLiteral("スライドショー（自動コマ送り観賞）"));
  setFont(proportionalGothic(12));
  // The fixed size matches the absolute coordinates used below; nothing is laid out automatically.
  setFixedSize(520, 420);

  StartGrp = place(new QGroupBox(QStringLiteral("開始位置"), this), "StartGrp", 8, 6, 504, 86);
  StartHajimeBtn = place(new QRadioButton(QStringLiteral("最初から"), StartGrp),
                         "StartHajimeBtn", 12, 20, 150, 20);
  StartCursorBtn = place(new QRadioButton(QStringLiteral("カーソル位置から"), StartGrp),
                         "StartCursorBtn", 12, 42, 150, 20);
  place(new QLabel(QStringLiteral("最後の写真表示後"), StartGrp), "AtoLbl", 200, 14, 150, 16);
  NextFolderChk = place(new QCheckBox(QStringLiteral("次のフォルダへ"), StartGrp),
                        "NextFolderChk", 200, 32, 140, 20);
  RepeatChk = place(new QCheckBox(QStringLiteral("繰り返し観賞"), StartGrp), "RepeatChk", 344,
                    32, 140, 20);
  place(new QLabel(QStringLiteral("※キーを押すか写真をクリックで停止します"), StartGrp),
        "TeishiLbl", 200, 60, 290, 16);

  PanoramicGrp = place(new QGroupBox(QStringLiteral("パノラマモード"), this), "PanoramicGrp",
                       8, 96, 200, 56);
  PanoramicBox = list(PanoramicGrp, "PanoramicBox",
                      {QStringLiteral("ノーマル（１枚）表示"), QStringLiteral("パノラマ（２枚）表示"),
                       QStringLiteral("パノラマ（２枚逆）表示"),
                       QStringLiteral("パノラマ（４枚）表示")},
                      10, 22, 180);

  GashitsuGrp = place(new QGroupBox(QStringLiteral("画質モード"), this), "GashitsuGrp", 8, 156,
                      200, 112);
  KougashitsuBtn = place(new QRadioButton(QStringLiteral("高画質"), GashitsuGrp),
                         "KougashitsuBtn", 10, 20, 80, 20);
  KousokuBtn = place(new QRadioButton(QStringLiteral("高速"), GashitsuGrp), "KousokuBtn", 100,
                     20, 80, 20);
  place(new QLabel(QStringLiteral("画質効果"), GashitsuGrp), "KoukaLbl", 10, 48, 60, 16);
  KoukaBox = list(GashitsuGrp, "KoukaBox",
                  {QStringLiteral("普通"), QStringLiteral("ｸﾛｰﾑ"), QStringLiteral("ｾﾋﾟｱ"),
                   QStringLiteral("白黒")},
                  80, 46, 110);
  place(new QLabel(QStringLiteral("シャープ"), GashitsuGrp), "SharpLbl", 10, 78, 60, 16);
  SharpBox = list(GashitsuGrp, "SharpBox",
                  {QStringLiteral("最強"), QStringLiteral("極強"), QStringLiteral("強め"),
                   QStringLiteral("稍強"), QStringLiteral("普通"), QStringLiteral("弱め"),
                   QStringLiteral("なし")},
                  80, 76, 110);
  KoukaBox->setToolTip(QStringLiteral("画質効果は、高画質モードのときに有効です。"));
  SharpBox->setToolTip(QStringLiteral("シャープネスは、高画質モードのときに有効です。"));

  TimeGrp = place(new QGroupBox(QStringLiteral("１枚表示時間"), this), "TimeGrp", 8, 272, 200,
                  104);
  Time1Btn = place(new QRadioButton(QStringLiteral("１秒"), TimeGrp), "Time1Btn", 10, 20, 60, 20);
  Time5Btn = place(new QRadioButton(QStringLiteral("５秒"), TimeGrp), "Time5Btn", 72, 20, 60, 20);
  Time10Btn =
      place(new QRadioButton(QStringLiteral("10秒"), TimeGrp), "Time10Btn", 134, 20, 60, 20);
  Time30Btn =
      place(new QRadioButton(QStringLiteral("30秒"), TimeGrp), "Time30Btn", 10, 46, 60, 20);
  Time60Btn =
      place(new QRadioButton(QStringLiteral("60秒"), TimeGrp), "Time60Btn", 72, 46, 60, 20);
  TimeNiniBtn =
      place(new QRadioButton(QStringLiteral("任意"), TimeGrp), "TimeNiniBtn", 10, 74, 60, 20);
  TimeNiniEdit = place(new QLineEdit(TimeGrp), "TimeNiniEdit", 72, 72, 70, 22);
  // The edit takes up to five characters with the input method off; whether the text is a valid
  // interval is decided only in apply by parseCustomInterval.
  TimeNiniEdit->setMaxLength(5);
  TimeNiniEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  place(new QLabel(QStringLiteral("秒"), TimeGrp), "ByouLbl", 148, 76, 30, 16);

  KoukaGrp = place(new QGroupBox(QStringLiteral("表示効果"), this), "KoukaGrp", 216, 96, 296,
                   280);
  PageBtn = place(new QRadioButton(QStringLiteral("ページめくり"), KoukaGrp), "PageBtn", 10, 20,
                  200, 20);
  PHoukouBox = list(KoukaGrp, "PHoukouBox",
                    {QStringLiteral("左から"), QStringLiteral("右から"), QStringLiteral("上から"),
                     QStringLiteral("下から")},
                    30, 44, 110);
  PSpeedBox = list(KoukaGrp, "PSpeedBox", kPageSpeeds, 150, 44, 130);
  FadeBtn = place(new QRadioButton(QStringLiteral("フェードアウトイン"), KoukaGrp), "FadeBtn",
                  10, 80, 200, 20);
  FInOutBox = list(KoukaGrp, "FInOutBox",
                   {QStringLiteral("アウト＆イン"), QStringLiteral("アウト→イン"),
                    QStringLiteral("インのみ"), QStringLiteral("アウトのみ")},
                   30, 104, 110);
  FSpeedBox = list(KoukaGrp, "FSpeedBox", kSpeeds5, 150, 104, 130);
  HoshizunaBtn = place(new QRadioButton(QStringLiteral("星砂効果"), KoukaGrp), "HoshizunaBtn",
                       10, 140, 200, 20);
  HSpeedBox = list(KoukaGrp, "HSpeedBox", kSpeeds5, 150, 164, 130);
  KoukaNoBtn = place(new QRadioButton(QStringLiteral("効果なし"), KoukaGrp), "KoukaNoBtn", 10,
                     200, 200, 20);

  StartBtn = place(new QPushButton(QStringLiteral("スタート"), this), "StartBtn", 140, 386, 110,
                   26);
  FullStartBtn = place(new QPushButton(QStringLiteral("全画面スタート"), this), "FullStartBtn",
                       260, 386, 130, 26);
  CancelBtn = place(new QPushButton(QStringLiteral("キャンセル"), this), "CancelBtn", 400, 386,
                    110, 26);
  // Enter presses StartBtn; the other two buttons are not auto-default, so they do not take the
  // default role when they get the focus.
  StartBtn->setDefault(true);
  StartBtn->setAutoDefault(true);
  FullStartBtn->setAutoDefault(false);
  CancelBtn->setAutoDefault(false);

  // The radio buttons of a group box exclude each other.
  for (QGroupBox* group : {StartGrp, GashitsuGrp, TimeGrp, KoukaGrp}) {
    // Each group box gets its own button group parented to it, so choosing a button in one box
    // never clears another box's choice.
    auto* buttons = new QButtonGroup(group);
    for (QRadioButton* r : group->findChildren<QRadioButton*>()) buttons->addButton(r);
  }
  // The effect and sharpness lists are usable only in high-quality mode, as their tooltips say.
  connect(KougashitsuBtn, &QRadioButton::toggled, this, [this](bool on) {
    qualityListsEnabled(on);
  });
  for (QComboBox* box : findChildren<QComboBox*>())
    connect(box, &QComboBox::currentIndexChanged, this, [this] { StartBtn->setFocus(); });
  // The filter catches presses on the group boxes, which would otherwise not move the focus.
  for (QGroupBox* group : findChildren<QGroupBox*>()) group->installEventFilter(this);
  connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
  connect(FullStartBtn, &QPushButton::clicked, this, [this] { FullStartBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

  // Called here so the controls already hold the settings before the dialog is first shown.
  FormShow();
}

void TSlideForm::FormShow() {
  const AppSettings& s = session_.settings;
  const PhotoList& l = session_.list;
  (proposeStartFromFirst(l.position, l.count()) ? StartHajimeBtn : StartCursorBtn)
      ->setChecked(true);
  NextFolderChk->setChecked(s.slideNextFolder == 1);
  RepeatChk->setChecked(s.slideRepeat == 1);
  // The panorama mode comes from the session, not from the stored settings.
  selectIndex(PanoramicBox, session_.panoramaMode);
  (s.qualityMode == 0 ? KougashitsuBtn : KousokuBtn)->setChecked(true);
  // Called directly because the toggled signal never fires for KougashitsuBtn when the fast mode
  // is the one checked, and the lists would then stay enabled.
  qualityListsEnabled(s.qualityMode == 0);
  selectIndex(KoukaBox, s.colourEffect);
  // Sharpness is stored as a strength and shown as a row; apply converts the row back with
  // strengthOfSharpIndex.
  selectIndex(SharpBox, sharpIndexOfStrength(s.sharpness));
  timeButton(timeButtonOfInterval(s.slideInterval))->setChecked(true);
  // The custom seconds are shown even when another time button is checked.
  TimeNiniEdit->setText(QString::number(s.slideCustomInterval));
  transitionButton(transitionButtonOf(s.slideTransition))->setChecked(true);
  // A stored index outside a list shows the row the show would use for it.
  HSpeedBox->setCurrentIndex(StarSandSpeedRow(s.starSandSpeed));
  PHoukouBox->setCurrentIndex(WipeDirectionRow(s.pageWipeDirection));
  PSpeedBox->setCurrentIndex(WipeSpeedRow(s.pageWipeSpeed));
  FInOutBox->setCurrentIndex(FadeModeRow(s.fadeMode));
  FSpeedBox->setCurrentIndex(FadeSpeedRow(s.fadeSpeed));
  // With the full-screen window already open, only a start in that window is offered.
  FullStartBtn->setEnabled(!fullScreenOpen_);
}

// Centres after the base handling; example: a main window at x 100 and 1000 wide puts this
// 520-wide dialog at 100 + 500 - 260 = 340.
void TSlideForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the main window.
  move(main_.x() + main_.width() / 2 - width() / 2, main_.y() + main_.height() / 2 - height() / 2);
  StartBtn->setFocus();
}

bool TSlideForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter only moves the focus and returns the base result, so the press still reaches the
  // group box.
  if (event->type() == QEvent::MouseButtonPress) StartBtn->setFocus();
  return QDialog::eventFilter(watched, event);
}

// A click on the dialog's own background also returns the focus to スタート.
void TSlideForm::mousePressEvent(QMouseEvent* event) {
  StartBtn->setFocus();
  QDialog::mousePressEvent(event);
}

bool TSlideForm::startFromFirst() const { return StartHajimeBtn->isChecked(); }

void TSlideForm::qualityListsEnabled(bool on) {
  KoukaBox->setEnabled(on);
  SharpBox->setEnabled(on);
}

// The array order is the index used by timeButtonOfInterval and intervalOfTimeButton; an index out
// of range picks index 2, the 10-second button.
QRadioButton* TSlideForm::timeButton(int index) const {
  QRadioButton* const buttons[] = {Time1Btn, Time5Btn, Time10Btn, Time30Btn, Time60Btn,
                                   TimeNiniBtn};
  return buttons[index >= 0 && index < kTimeButtonCount ? index : 2];
}

// Index 0 no effect, 1 star sand, 2 page turn, 3 fade; this index is what apply stores as
// slideTransition, and any other value shows no effect.
QRadioButton* TSlideForm::transitionButton(int index) const {
  QRadioButton* const buttons[] = {KoukaNoBtn, HoshizunaBtn, PageBtn, FadeBtn};
  return buttons[index >= 0 && index <= 3 ? index : 0];
}

// An invalid custom interval keeps the dialog open and writes nothing, even when the custom time
// button is not the one checked.
void TSlideForm::apply(int result) {
  const std::optional<int> custom = parseCustomInterval(TimeNiniEdit->text().toStdString());
  if (!custom) {
    session_.prompter.ShowMessageLines({"表示間隔の秒数は", "１秒以上の整数が指定できます。"});
    TimeNiniEdit->selectAll();
    TimeNiniEdit->setFocus();
    return;
  }
  AppSettings& s = session_.settings;
  s.slideCustomInterval = *custom;
  s.slideNextFolder = NextFolderChk->isChecked() ? 1 : 0;
  s.slideRepeat = RepeatChk->isChecked() ? 1 : 0;
  // The panorama mode lives in the session and is mirrored in the main frame's menu check.
  session_.panoramaMode = PanoramicBox->currentIndex();
  main_.checkPanoramaMenu(session_.panoramaMode);

  s.qualityMode = KougashitsuBtn->isChecked() ? 0 : 1;
  main_.checkQualityMenu(s.qualityMode);
  s.colourEffect = KoukaBox->currentIndex();
  main_.checkEffectMenu(s.colourEffect);
  s.sharpness = strengthOfSharpIndex(SharpBox->currentIndex());
  main_.checkSharpnessMenu(s.sharpness);
  main_.UpdateModeCaptions();

  // The last checked button wins; with the exclusive group at most one is checked.
  for (int b = 0; b < kTimeButtonCount; ++b)
    if (timeButton(b)->isChecked()) s.slideInterval = intervalOfTimeButton(b);
  for (int t = 0; t <= 3; ++t)
    if (transitionButton(t)->isChecked()) s.slideTransition = t;
  // The transition lists' rows are stored as they are, as indices.
  s.starSandSpeed = HSpeedBox->currentIndex();
  s.pageWipeDirection = PHoukouBox->currentIndex();
  s.pageWipeSpeed = PSpeedBox->currentIndex();
  s.fadeMode = FInOutBox->currentIndex();
  s.fadeSpeed = FSpeedBox->currentIndex();

  // The main window is repainted and the settings saved with its current position before done
  // closes the dialog with result, which exec then returns.
  main_.repaint();
  session_.saveSettings(main_.currentPos());
  done(result);
}

}  // namespace lumika
