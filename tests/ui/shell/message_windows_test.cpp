/*
 * Tests the message, confirmation and selection windows, both directly through TPrintForm,
 * TKakuninForm and TSelectForm and through QtPrompter. Each test arms onModalWindow before the
 * call that opens a modal window, so its action runs inside that window's event loop and the call
 * returns once the action closes it. capture() copies what an open window shows into a SeenWindow,
 * so the checks can run after the call has returned. The checks cover fixed sizes that grow with
 * the line count, line labels reused between messages, Japanese wording for a system error,
 * answers given by keys, centring on the active or main window, and whether the shipped texts fit.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <cerrno>
#include <cstring>

#include "core/session/about.h"
#include "core/session/welcome_text.h"
#include "key_press.h"
#include "modal_driver.h"
#include "ui/widgets/japanese_fonts.h"
#include "ui/widgets/kakunin_form.h"
#include "ui/widgets/print_form.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/select_form.h"

namespace lumika {
namespace {

using test::onModalWindow;
using test::pressKey;
using test::pressKeyIn;

// Gives "行1" to "行n", so each visible label can be matched to its number.
MessageLines numberedLines(int n) {
  MessageLines lines;
  for (int i = 1; i <= n; ++i) lines.push_back("行" + std::to_string(i));
  return lines;
}

// What a shown message window looked like, captured while it was open.
struct SeenWindow {
  QString caption;
  QSize size;
  QPoint pos;
  QStringList visibleLines;
  // Numbers of line labels that exist but are hidden, counted from 1 as lineLabel counts them.
  QList<int> hiddenLineNumbers;
  QPoint buttonPos;
  // Stays false for a window that is not a MessageWindowBase; otherwise it is true only if every
  // label is bold, 16 pixels, and white.
  bool lineLabelsAreBoldWhite16 = false;
};

SeenWindow capture(QWidget* window) {
  SeenWindow seen;
  seen.caption = window->windowTitle();
  seen.size = window->size();
  seen.pos = window->pos();
  auto* form = qobject_cast<MessageWindowBase*>(window);
  // Windows of other types only report caption, size and position.
  if (form == nullptr) return seen;
  seen.lineLabelsAreBoldWhite16 = true;
  // The loop stops at the first index with no label, so labels are numbered from 1 without gaps.
  for (int i = 1; form->lineLabel(i) != nullptr; ++i) {
    QLabel* label = form->lineLabel(i);
    if (label->isVisible()) {
      seen.visibleLines << label->text();
    } else {
      seen.hiddenLineNumbers << i;
    }
    seen.lineLabelsAreBoldWhite16 = seen.lineLabelsAreBoldWhite16 && label->font().bold() &&
                                    label->font().pixelSize() == 16 &&
                                    label->palette().color(QPalette::WindowText) == Qt::white;
  }
  // Only the message window has a TojiruBtn, so for other windows buttonPos stays (0, 0).
  if (auto* button = window->findChild<QPushButton*>(QStringLiteral("TojiruBtn"))) {
    seen.buttonPos = button->pos();
  }
  return seen;
}

// From 1 to 12 lines the height grows from 64 to 328, which is 24 pixels for each of the 11 added
// lines. The button stays 29 pixels above the bottom, and label 12 sits at y 10 + 24 × 11 = 274.
TEST(MessageWindow, SizeAndButtonFollowTheLineCount) {
  struct Case {
    int lines;
    QSize size;
    QPoint button;
  } cases[] = {{1, {443, 64}, {368, 35}}, {12, {443, 328}, {368, 299}}};
  for (const Case& c : cases) {
    TPrintForm form;
    form.setLines(numberedLines(c.lines));
    EXPECT_EQ(form.size(), c.size) << c.lines;
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    EXPECT_EQ(form.TojiruBtn->pos(), c.button) << c.lines;
    EXPECT_EQ(form.TojiruBtn->size(), QSize(70, 23));
    EXPECT_EQ(form.lineLabel(c.lines)->pos(), QPoint(12, 10 + 24 * (c.lines - 1)));
  }
  // The confirmation window is one pixel narrower, and its two buttons stand 73 pixels apart on
  // one row.
  TKakuninForm yesNo;
  yesNo.setLines(numberedLines(8));
  EXPECT_EQ(yesNo.size(), QSize(442, 230));
  EXPECT_EQ(yesNo.HaiBtn->pos(), QPoint(295, 202));
  EXPECT_EQ(yesNo.IieBtn->pos(), QPoint(368, 202));
  // choiceButton(5) is placed even though only choices set by AskChoice are shown.
  TSelectForm choice;
  choice.setLines(numberedLines(3));
  EXPECT_EQ(choice.size(), QSize(387, 113));
  EXPECT_EQ(choice.choiceButton(5)->pos(), QPoint(21, 83));
}

// Both windows come from one QtPrompter, so the second message must hide the labels left from the
// first.
TEST(MessageWindow, ASecondShorterMessageShowsOnlyItsOwnLines) {
  QtPrompter prompter;
  std::vector<SeenWindow> seen;
  for (int n : {4, 2}) {
    onModalWindow([&seen](QWidget* window) {
      seen.push_back(capture(window));
      pressKeyIn(window, Qt::Key_Escape);
    });
    prompter.ShowMessageLines(numberedLines(n));
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, QStringLiteral("Lumika２"));
  EXPECT_EQ(seen[0].visibleLines, QStringList({"行1", "行2", "行3", "行4"}));
  EXPECT_EQ(seen[1].visibleLines, QStringList({"行1", "行2"}));
  // Labels 3 to 12 are hidden, so the window has twelve line labels in all.
  EXPECT_EQ(seen[1].hiddenLineNumbers, QList<int>({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(seen[1].size, QSize(443, 88));
  EXPECT_EQ(seen[1].buttonPos, QPoint(368, 59));
  EXPECT_TRUE(seen[1].lineLabelsAreBoldWhite16);
}

// The third line carries the C library's text for ENOSPC after the path and a colon. The window
// shows a Japanese sentence in its place and leaves the lines before it as they are.
TEST(MessageWindow, SaysASystemErrorInJapaneseAfterWhatItNames) {
  QtPrompter prompter;
  SeenWindow seen;
  onModalWindow([&seen](QWidget* window) {
    seen = capture(window);
    window->close();
  });
  prompter.ShowMessageLines({"設定ファイルを保存できませんでした。", "/d/x.dat",
                             "/d/x.dat: " + std::string(std::strerror(ENOSPC))});
  EXPECT_EQ(seen.visibleLines,
            QStringList({"設定ファイルを保存できませんでした。", "/d/x.dat",
                         "ディスクの空き容量が足りません。"}));
}

// showCentredOn returns the dialog's result, which tells the close button apart from the other
// ways of closing.
TEST(MessageWindow, EnterPressesTheCloseButton) {
  TPrintForm form;
  form.setLines({"一行"});
  onModalWindow([](QWidget* window) { pressKeyIn(window, Qt::Key_Return); });
  // The close button accepts; Esc or the close box would reject.
  EXPECT_EQ(form.showCentredOn(nullptr), QDialog::Accepted);
}

// Sends a key to the focused control of the confirmation window, as the keyboard would.
int askYesNoPressing(Qt::Key key) {
  // The prompter answers 1 for はい and 2 for いいえ.
  QtPrompter prompter;
  onModalWindow([key](QWidget* window) { pressKeyIn(window, key); });
  return prompter.AskYesNo({"削除しますか？"});
}

// N and Escape both answer no, Y and Return answer yes, and no button is clicked.
TEST(ConfirmationWindow, KeysAnswerWithoutAClick) {
  EXPECT_EQ(askYesNoPressing(Qt::Key_N), 2);
  EXPECT_EQ(askYesNoPressing(Qt::Key_Y), 1);
  EXPECT_EQ(askYesNoPressing(Qt::Key_Escape), 2);
  // はい has the focus when the window opens.
  EXPECT_EQ(askYesNoPressing(Qt::Key_Return), 1);
}

// Return follows the focus: moved to いいえ, it answers 2. Closing the window also answers 2.
TEST(ConfirmationWindow, EnterPressesTheFocusedButtonAndOtherClosesAreNo) {
  QtPrompter prompter;
  onModalWindow([](QWidget* window) {
    auto* form = qobject_cast<TKakuninForm*>(window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(form->focusWidget(), form->HaiBtn);
    form->IieBtn->setFocus();
    pressKey(form->IieBtn, Qt::Key_Return);
  });
  EXPECT_EQ(prompter.AskYesNo({"一行"}), 2);

  // A close from the window system, not a button, counts as no.
  onModalWindow([](QWidget* window) { window->close(); });
  EXPECT_EQ(prompter.AskYesNo({"一行"}), 2);

  onModalWindow([](QWidget* window) { qobject_cast<TKakuninForm*>(window)->HaiBtn->click(); });
  EXPECT_EQ(prompter.AskYesNo({"一行"}), 1);
}

// With two labels, buttons 1 and 2 are shown and 3 to 5 are hidden. Button 1 is the rightmost, at
// x 309, and button 2 is 72 pixels to its left. Clicking button 2 answers 2.
TEST(SelectionWindow, ShowsOnlyTheFirstKChoicesFromTheRight) {
  QtPrompter prompter;
  onModalWindow([](QWidget* window) {
    auto* form = qobject_cast<TSelectForm*>(window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("選択"));
    EXPECT_TRUE(form->choiceButton(1)->isVisible());
    EXPECT_TRUE(form->choiceButton(2)->isVisible());
    for (int j = 3; j <= 5; ++j) EXPECT_FALSE(form->choiceButton(j)->isVisible()) << j;
    EXPECT_EQ(form->choiceButton(1)->text(), QStringLiteral("上書き"));
    EXPECT_EQ(form->choiceButton(2)->text(), QStringLiteral("中止"));
    EXPECT_EQ(form->choiceButton(1)->pos().x(), 309);
    EXPECT_EQ(form->choiceButton(2)->pos().x(), 237);
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("S2Btn")), form->choiceButton(2));
    form->choiceButton(2)->click();
  });
  EXPECT_EQ(prompter.AskChoice({"同じ名前のファイルがあります。"}, {"上書き", "中止"}), 2);
}

// Unlike the confirmation window, cancelling a selection answers 0, not one of the choices.
TEST(SelectionWindow, EscapeOrCloseAnswersNothing) {
  QtPrompter prompter;
  onModalWindow([](QWidget* window) { pressKeyIn(window, Qt::Key_Escape); });
  EXPECT_EQ(prompter.AskChoice({"一行"}, {"Ａ", "Ｂ", "Ｃ"}), 0);
  onModalWindow([](QWidget* window) { window->close(); });
  EXPECT_EQ(prompter.AskChoice({"一行"}, {"Ａ"}), 0);
}

// Every window takes the keyboard as it opens: the key goes in through the window system to
// whatever has the focus, as a key press of the user does.
TEST(MessageWindows, TakeTheKeyboardFocusWhenTheyOpenSoEnterAndEscAnswer) {
  // The main window is shown and activated, because the key here goes through the window system
  // rather than straight to a widget.
  QWidget main;
  main.setGeometry(0, 0, 640, 480);
  main.show();
  ASSERT_TRUE(test::waitUntilActive(&main));
  QtPrompter prompter(&main);
  struct Case {
    const char* window;
    Qt::Key key;
    const char* focused;
    int answer;
  } cases[] = {{"message", Qt::Key_Return, "TojiruBtn", 0}, {"message", Qt::Key_Escape, "TojiruBtn", 0},
               {"confirmation", Qt::Key_Return, "HaiBtn", 1},
               {"confirmation", Qt::Key_Escape, "HaiBtn", 2},
               {"selection", Qt::Key_Return, "S1Btn", 1},
               {"selection", Qt::Key_Escape, "S1Btn", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.key));
    QString focused;
    onModalWindow([&](QWidget* window) {
      EXPECT_TRUE(test::waitUntilActive(window));
      // The focused control's object name is recorded before the key, so the check also shows
      // which button Return pressed.
      if (QWidget* f = QApplication::focusWidget()) focused = f->objectName();
      // The key goes to the focused QWindow, so it reaches the dialog only if that dialog took the
      // focus when it opened.
      if (QWindow* target = QGuiApplication::focusWindow()) QTest::keyClick(target, c.key);
    });
    int answer = 0;
    if (std::string(c.window) == "message")
      prompter.ShowMessageLines({"一行"});
    else if (std::string(c.window) == "confirmation")
      answer = prompter.AskYesNo({"一行"});
    else
      answer = prompter.AskChoice({"一行"}, {"Ａ", "Ｂ"});
    // A message window returns nothing, so its expected answer 0 is just the starting value of
    // answer.
    EXPECT_EQ(focused, QString::fromLatin1(c.focused));
    EXPECT_EQ(answer, c.answer);
    // No modal widget left means the key itself closed the window, before the driver's
    // three-second fallback.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the key closed the window";
  }
}

// The main window covers the screen's corner, and the dialog lies inside it at (100, 100). The
// message must be centred on the active dialog rather than on the main window.
TEST(MessageWindow, OpenedFromADialogIsCentredOnThatDialog) {
  QWidget main;
  main.setGeometry(0, 0, 800, 600);
  main.show();
  QDialog dialog(&main);
  dialog.setGeometry(100, 100, 400, 300);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(test::waitUntilActive(&dialog));
  ASSERT_EQ(QApplication::activeWindow(), &dialog);

  QtPrompter prompter(&main);
  QPoint centre;
  onModalWindow([&centre](QWidget* window) {
    centre = window->frameGeometry().center();
    window->close();
  });
  prompter.ShowMessageLines({"一行"});
  const QPoint expected = dialog.frameGeometry().center();
  // A difference of up to one pixel is allowed for the halving of frame sizes.
  EXPECT_LE((centre - expected).manhattanLength(), 1) << centre.x() << "," << centre.y();
}

// Needs a test run with no active window, so the main window is used for centring.
TEST(MessageWindow, WithNoActiveWindowIsCentredOnTheMainWindow) {
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QWidget main;  // never shown, so it is not active either
  main.setGeometry(40, 20, 500, 400);
  QtPrompter prompter(&main);
  QPoint pos;
  onModalWindow([&pos](QWidget* window) {
    pos = window->pos();
    window->close();
  });
  // The confirmation window is 442 wide, so 221 is half its width and 43 is half its height with
  // two lines.
  prompter.AskYesNo({"一行", "二行"});
  // 40 + 250 - 221, 20 + 200 - 43
  EXPECT_EQ(pos, QPoint(69, 177));
}

// The welcome and about texts are checked against the font the line labels use, bold at 16 pixels.
TEST(MessageTexts, FitTheMessageWindowWithItsFont) {
  const QFontMetrics metrics(proportionalGothic(16, true));
  // The window width less the label's left offset of 12 pixels.
  const int room = 443 - 12;
  for (const MessageLines& lines : {WelcomeLines(), AboutLines()}) {
    // Twelve lines is the number of line labels a message window has.
    EXPECT_LE(lines.size(), 12u);
    for (const std::string& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(line)), room) << line;
    }
  }
}

}  // namespace
}  // namespace lumika
