/*
 * Builds the help window and fills it from a text file in the data folder. The constructor lays
 * out a fixed-size green window with a yellow title panel (topic label and 閉じる button) above a
 * read-only memo. ShowHelpTopic reads the topic's file, sets the label and the memo, centres the
 * window on the main window the first time only, then brings it up and puts the caret at the
 * start. bringUp clamps the frame onto the screen before showing it. The memo's keys pass through
 * this form's event filter, so Esc hides the window and Enter clicks 閉じる; each activation gives
 * the focus back to the memo.
 */
#include "ui/shell/help_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <filesystem>
#include <utility>

#include "core/session/message_geometry.h"
#include "core/text/cp932.h"
#include "core/text/text_file.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

// Client size of the fixed window. The title panel takes the top 36 pixels, and the 492-pixel memo
// sits directly under it, leaving 6 pixels below.
constexpr int kClientWidth = 676;
constexpr int kClientHeight = 534;
constexpr int kTitleHeight = 36;
constexpr int kMemoWidth = 663;
constexpr int kMemoHeight = 492;

// Converts by left, top, width and height, not by right and bottom, to match what clampToScreen
// receives.
Rect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

THelpForm::THelpForm(std::string dataDir, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dataDir_(std::move(dataDir)),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(
      QStringLiteral("「Lumika２」ヘルプ　「Lumika２」をお使いいただいてありがとうございます。"));
  setFont(proportionalGothic(12));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 128, 0));
  setPalette(pal);

  auto* titlePanel = new QWidget(this);
  titlePanel->setObjectName(QStringLiteral("TitlePnl"));
  titlePanel->setAutoFillBackground(true);
  QPalette tp = titlePanel->palette();
  tp.setColor(QPalette::Window, QColor(255, 255, 144));
  tp.setColor(QPalette::WindowText, Qt::black);
  titlePanel->setPalette(tp);
  titlePanel->setGeometry(0, 0, kClientWidth, kTitleHeight);

  HelpLbl = new QLabel(titlePanel);
  HelpLbl->setObjectName(QStringLiteral("HelpLbl"));
  HelpLbl->setFont(proportionalGothic(16, true));
  HelpLbl->setTextFormat(Qt::PlainText);
  HelpLbl->setGeometry(8, 7, 560, 22);

  TojiruBtn = new QPushButton(QStringLiteral("閉じる"), titlePanel);
  TojiruBtn->setObjectName(QStringLiteral("TojiruBtn"));
  // Right-aligned: 676 − 70 − 8 = 598, so the button keeps an 8-pixel margin, the same as the
  // label's left margin.
  TojiruBtn->setGeometry(kClientWidth - 70 - 8, 6, 70, 23);
  TojiruBtn->setDefault(true);
  connect(TojiruBtn, &QPushButton::clicked, this, &QWidget::hide);

  // (676 − 663) / 2 = 6 with integer division, so the memo sits 6 pixels from the left edge and 7
  // from the right.
  const int memoLeft = (kClientWidth - kMemoWidth) / 2;
  HelpMem = new QPlainTextEdit(this);
  HelpMem->setObjectName(QStringLiteral("HelpMem"));
  HelpMem->setReadOnly(true);
  // Read-only, but with a caret the reader can move with the keyboard.
  HelpMem->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  HelpMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HelpMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  HelpMem->setLineWrapMode(QPlainTextEdit::NoWrap);
  HelpMem->setFont(fixedGothic(14));
  QPalette mp = HelpMem->palette();
  mp.setColor(QPalette::Base, Qt::white);
  mp.setColor(QPalette::Text, Qt::black);
  HelpMem->setPalette(mp);
  HelpMem->setGeometry(memoLeft, kTitleHeight, kMemoWidth, kMemoHeight);

  // Key preview: the form sees the memo's keys first.
  HelpMem->installEventFilter(this);
}

void THelpForm::ShowHelpTopic(HelpTopic topic) {
  const HelpTopicInfo& info = helpTopicInfo(topic);
  const QString title = QString::fromUtf8(info.title);
  // Only the first-use topic short-circuits, and only while its title is already on a visible
  // label. Every other request rereads the file and sends the caret back to the top.
  if (topic == HelpTopic::kFirstUse && isVisible() && HelpLbl->text() == title) {
    bringUp();
    return;
  }

  std::string error;
  const std::filesystem::path file = std::filesystem::path(dataDir_) / info.file;
  const auto lines = readTextLines(file, &error);
  if (!lines) {
    // The error box belongs to the help window while it is showing, and to the main window
    // otherwise.
    QWidget* parent = isVisible() ? this : mainWindow_;
    QMessageBox::critical(parent, QStringLiteral("Lumika２"),
                          QStringLiteral("ファイル \"%1\" を開けません。\n%2")
                              .arg(QString::fromStdString(displayText(file.string())),
                                   QString::fromStdString(error)));
    return;
  }
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines->size()));
  for (const std::string& line : *lines) text.append(QString::fromStdString(line));
  // Label and memo change only after a successful read, so a failed read leaves the previous topic
  // on show.
  HelpLbl->setText(title);
  HelpMem->setPlainText(text.join(QLatin1Char('\n')));

  // Centres the window on the main window's frame once; later shows keep wherever the window was
  // left. Example: a frame at 100,50 sized 800×600 gives 100 + 400 − 338 = 162 and 50 + 300 − 267
  // = 83.
  if (!shownBefore_ && mainWindow_ != nullptr) {
    const QRect main = mainWindow_->frameGeometry();
    move(main.left() + main.width() / 2 - width() / 2,
         main.top() + main.height() / 2 - height() / 2);
  }
  shownBefore_ = true;
  bringUp();

  // The caret is reset after showing, so ensureCursorVisible scrolls the top of the new text into
  // view.
  QTextCursor cursor = HelpMem->textCursor();
  cursor.movePosition(QTextCursor::Start);
  HelpMem->setTextCursor(cursor);
  HelpMem->ensureCursorVisible();
}

void THelpForm::bringUp() {
  pullOntoScreen();
  // A minimized window needs showNormal to be restored; show alone would leave it minimized.
  if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
}

// Uses the window's own screen and falls back to the primary one. With no screen at all the window
// stays where it is, and it moves only if the clamp changed its top-left.
void THelpForm::pullOntoScreen() {
  QScreen* screen = this->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect frame = frameGeometry();
  const Rect placed = clampToScreen(toRect(frame), toRect(screen->availableGeometry()));
  if (placed.left != frame.left() || placed.top != frame.top()) move(placed.left, placed.top);
}

bool THelpForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HelpMem && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      hide();
      return true;
    }
    // The memo takes no line breaks: Enter presses 閉じる, the window's default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TojiruBtn->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Covers Esc when the focus is outside the memo, for example on the button.
void THelpForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool THelpForm::event(QEvent* event) {
  // Every activation puts the focus back on the memo, so keyboard scrolling and the memo's key
  // filter work at once.
  if (event->type() == QEvent::WindowActivate) HelpMem->setFocus();
  return QWidget::event(event);
}

}  // namespace lumika
