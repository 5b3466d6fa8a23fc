/*
 * Tests the help window, which shows a topic's CP932 text file from the Lmkdat folder under a
 * title. The fixture writes two help files into a temporary data folder and uses an 800x600 main
 * window as the parent. Each test builds a THelpForm on that folder, calls ShowHelpTopic, and
 * reads back the label, the text, the scroll bar, visibility and geometry. Between calls, files
 * are rewritten to find out when a topic is read again. A missing file is answered by closing the
 * error box through onModalWindow. The last test loads the documents shipped in the source tree.
 */
#include "ui/shell/help_form.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "core/text/cp932.h"
#include "key_press.h"
#include "modal_driver.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::onModalWindow;
using test::pressKey;
using test::pressKeyIn;

// A help text as shipped: CP932 with CR LF line ends.
std::string helpFile(const std::string& firstLine, int lineCount) {
  // Lines are numbered from 1 and each ends in CR LF. For example, helpFile("注意点", 3) gives
  // "注意点\r\n説明の行 2\r\n説明の行 3\r\n", which the form shows as three lines with no empty line after
  // them.
  std::string text;
  for (int i = 1; i <= lineCount; ++i) {
    text += (i == 1 ? firstLine : "説明の行 " + std::to_string(i)) + "\r\n";
  }
  // The text is written in UTF-8 here and converted, so the form has to decode CP932 to show it as
  // written.
  return *utf8ToCp932(text);
}

class HelpFormTest : public testing::Test {
 protected:
  HelpFormTest() {
    // The centre (400, 300) of this geometry is what the first show of the help window is centred
    // on.
    main.setGeometry(0, 0, 800, 600);
    // Two hundred lines make the text taller than the view, so a scroll position above zero can be
    // set.
    dir.write("Lmkdat/Hajimete.txt", helpFile("初めての方へ", 200));
    dir.write("Lmkdat/Chuui.txt", helpFile("注意点", 3));
  }

  QWidget main;
  test::TempDir dir;
};

TEST_F(HelpFormTest, FirstUseTopicShownTwiceKeepsTheReadersPlace) {
  THelpForm help(dir.str(), &main);
  help.ShowHelpTopic(HelpTopic::kFirstUse);
  ASSERT_TRUE(help.isVisible());
  EXPECT_EQ(help.HelpLbl->text(), QStringLiteral("◎「Lumika２」を使ってできること"));
  EXPECT_TRUE(help.HelpMem->toPlainText().startsWith(QStringLiteral("初めての方へ\n説明の行 2")));
  EXPECT_EQ(help.HelpMem->textCursor().position(), 0);
  EXPECT_EQ(help.size(), QSize(676, 534));
  // The first show is centred on the main window: 400 - 338, 300 - 267.
  EXPECT_EQ(help.pos(), QPoint(62, 33));

  // The scroll bar may clamp the value, so the place kept is the value read back, not 50.
  help.HelpMem->verticalScrollBar()->setValue(50);
  const int place = help.HelpMem->verticalScrollBar()->value();
  ASSERT_GT(place, 0);
  // The file changes while the first-use topic is shown. A second show of the same topic must keep
  // the old text and the scroll place, so the file is not read again.
  dir.write("Lmkdat/Hajimete.txt", helpFile("書き換えた", 3));
  help.ShowHelpTopic(HelpTopic::kFirstUse);
  EXPECT_TRUE(help.HelpMem->toPlainText().startsWith(QStringLiteral("初めての方へ")));
  EXPECT_EQ(help.HelpMem->verticalScrollBar()->value(), place);

  // Another topic replaces the title and text at once, and its three lines come out without CR
  // characters.
  help.ShowHelpTopic(HelpTopic::kNotes);
  EXPECT_EQ(help.HelpLbl->text(), QStringLiteral("◎使用上の注意点"));
  EXPECT_EQ(help.HelpMem->toPlainText(), QStringLiteral("注意点\n説明の行 2\n説明の行 3"));

  // Back to the first-use topic from another one: read again.
  help.ShowHelpTopic(HelpTopic::kFirstUse);
  EXPECT_TRUE(help.HelpMem->toPlainText().startsWith(QStringLiteral("書き換えた")));
}

TEST_F(HelpFormTest, OtherTopicsReloadEvenWhenShown) {
  THelpForm help(dir.str(), &main);
  help.ShowHelpTopic(HelpTopic::kNotes);
  dir.write("Lmkdat/Chuui.txt", helpFile("新しい注意点", 1));
  help.ShowHelpTopic(HelpTopic::kNotes);
  EXPECT_EQ(help.HelpMem->toPlainText(), QStringLiteral("新しい注意点"));
}

// Neither the keyboard file nor the supplement file exists in the fixture's folder, so both shows
// raise the error box.
TEST_F(HelpFormTest, MissingFileIsReportedAndChangesNothing) {
  THelpForm help(dir.str(), &main);
  QString reported;
  // The ASSERT returns only from this lambda. If the box stayed open, onModalWindow would fail the
  // test after three seconds.
  auto closeErrorBox = [&reported](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    reported = box->text();
    box->close();
  };
  onModalWindow(closeErrorBox);
  help.ShowHelpTopic(HelpTopic::kKeyboard);
  // A failed show of a hidden window leaves it hidden.
  EXPECT_FALSE(help.isVisible());
  EXPECT_TRUE(reported.contains(QStringLiteral("Keybord.txt"))) << reported.toStdString();

  // With the notes shown, a failing topic must leave the window visible with the notes title and
  // text.
  help.ShowHelpTopic(HelpTopic::kNotes);
  ASSERT_TRUE(help.isVisible());
  reported.clear();
  onModalWindow(closeErrorBox);
  help.ShowHelpTopic(HelpTopic::kSupplement);
  EXPECT_FALSE(reported.isEmpty());
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.HelpLbl->text(), QStringLiteral("◎使用上の注意点"));
  EXPECT_TRUE(help.HelpMem->toPlainText().startsWith(QStringLiteral("注意点")));
}

// Escape hides the window without destroying it, so the next show reuses the place the user moved
// it to.
TEST_F(HelpFormTest, EscapeOrTheCloseButtonHidesAndThePlaceIsKept) {
  THelpForm help(dir.str(), &main);
  help.ShowHelpTopic(HelpTopic::kNotes);
  help.move(120, 40);
  pressKey(help.HelpMem, Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());

  help.ShowHelpTopic(HelpTopic::kNotes);
  EXPECT_EQ(help.pos(), QPoint(120, 40));
  // Enter does not go into the text; it presses 閉じる, the window's default button.
  pressKey(help.HelpMem, Qt::Key_Return);
  EXPECT_FALSE(help.isVisible());
  // The text is unchanged after Enter, so no line break was typed into it.
  EXPECT_EQ(help.HelpMem->toPlainText(), QStringLiteral("注意点\n説明の行 2\n説明の行 3"));
}

// A window hidden at a place off the screen is moved back on the next show: its top-left lands
// inside the available area and its right edge on the screen's right edge.
TEST_F(HelpFormTest, EveryShowIsPulledOntoTheScreen) {
  THelpForm help(dir.str(), &main);
  help.ShowHelpTopic(HelpTopic::kNotes);
  help.hide();
  help.move(5000, -300);
  help.ShowHelpTopic(HelpTopic::kNotes);
  const QRect screen = help.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(help.frameGeometry().topLeft()));
  EXPECT_EQ(help.frameGeometry().right(), screen.right());
}

// Each topic's shipped file must show the title from helpTopicInfo, more than ten lines, and no
// U+FFFD, the character Qt's decoder puts where bytes were not valid text.
TEST(ShippedHelpTexts, EveryTopicLoadsFromTheDataFolder) {
  // The shipped documents as they are in the source tree, wherever the test runs from.
  const std::filesystem::path data = LUMIKA_SOURCE_DATA_DIR;
  QWidget main;
  THelpForm help(data.string(), &main);
  for (HelpTopic topic :
       {HelpTopic::kKeyboard, HelpTopic::kNotes, HelpTopic::kSupplement, HelpTopic::kFirstUse}) {
    // A missing file would open the error box.
    ASSERT_TRUE(std::filesystem::is_regular_file(data / helpTopicInfo(topic).file))
        << helpTopicInfo(topic).file;
    help.ShowHelpTopic(topic);
    ASSERT_TRUE(help.isVisible()) << helpTopicInfo(topic).file;
    EXPECT_EQ(help.HelpLbl->text(), QString::fromUtf8(helpTopicInfo(topic).title));
    EXPECT_GT(help.HelpMem->blockCount(), 10) << helpTopicInfo(topic).file;
    EXPECT_FALSE(help.HelpMem->toPlainText().contains(QChar(0xFFFD)));
  }
  // The keyboard topic must name the F11 key, in full-width or half-width letters.
  help.ShowHelpTopic(HelpTopic::kKeyboard);
  EXPECT_TRUE(help.HelpMem->toPlainText().contains(QStringLiteral("Ｆ１１")) ||
              help.HelpMem->toPlainText().contains(QStringLiteral("F11")));
  // The manual and home page files are only checked to exist.
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "Manual/index.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "Homepage.html"));
}

}  // namespace
}  // namespace lumika
