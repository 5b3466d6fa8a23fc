/*
 * Tests the custom size dialog TSizeInputForm, opened by the SizeNiniMenu item of the application
 * fixture. editSize arms onModalWindow before triggering the item, and its action must close the
 * dialog itself, with Cancel or an accepted 決定. type() replaces an edit's text by typing keys, so
 * the dialog reacts as it would to the user. The checks cover width and height kept in the photo's
 * ratio, the original size shown even for a turned photo, refused sizes with their messages, and
 * how an accepted size is saved and chooses the layout.
 */
#include "ui/widgets/size_input_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/shell/apps_fixture.h"
#include "ui/shell/modal_driver.h"

namespace lumika {
namespace {

using test::onModalWindow;

class SizeInputFormTest : public test::AppsFixture {
 protected:
  // Opens "任意の大きさ" and lets `act` work the dialog, which it must close.
  void editSize(const std::function<void(TSizeInputForm&)>& act) {
    bool seen = false;
    onModalWindow([&](QWidget* w) {
      auto* dialog = qobject_cast<TSizeInputForm*>(w);
      // Any other modal window is left alone, and seen stays false so the test fails.
      if (!dialog) return;
      seen = true;
      act(*dialog);
    });
    trigger("SizeNiniMenu");
    EXPECT_TRUE(seen);
  }
  static void type(QLineEdit* edit, const QString& text) {
    // Selecting all first makes the typed keys replace the old text instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(SizeInputFormTest, KeepsThePhotosRatioWhileTyping) {
  ASSERT_NO_FATAL_FAILURE(start());
  // Photo 1 is 1500x1000, a ratio of 3:2. Typing a width of 600 gives 600 × 1000 / 1500 = 400, and
  // typing a height of 500 gives 500 × 1500 / 1000 = 750.
  ASSERT_TRUE(show(1));  // 1500 x 1000
  editSize([&](TSizeInputForm& d) {
    EXPECT_EQ(d.GensunMidashiLbl->text(), QStringLiteral("表示中写真の原寸サイズ"));
    EXPECT_EQ(d.GensunLbl->text(), QStringLiteral("1500x1000"));
    EXPECT_TRUE(d.KeepChk->isChecked() && d.KeepChk->isEnabled());
    // The first run has no custom size: width 800, and the height (0) set last decides.
    EXPECT_EQ(d.WidthEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(d.HeightEdit->text(), QStringLiteral("0"));
    EXPECT_TRUE(d.WinBtn[3]->isChecked());  // the 800 layout in force
    type(d.WidthEdit, QStringLiteral("600"));
    EXPECT_EQ(d.HeightEdit->text(), QStringLiteral("400"));
    type(d.HeightEdit, QStringLiteral("500"));
    EXPECT_EQ(d.WidthEdit->text(), QStringLiteral("750"));
    type(d.WidthEdit, QStringLiteral("ab"));
    // A width that is not a number becomes 0, and the height follows it to 0.
    EXPECT_EQ(d.WidthEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(d.HeightEdit->text(), QStringLiteral("0"));
    d.CancelBtn->click();
  });
  // Cancel leaves the display size setting and its menu check as they were.
  EXPECT_EQ(session->settings.displaySize, 3);
  EXPECT_TRUE(form().menuAction(QStringLiteral("Size800Menu"))->isChecked());

  // A turned photo gives its turned size.
  ASSERT_TRUE(show(2));  // 600 x 900
  // Rotation 1 swaps the photo's sides, so 600x900 is shown as 900x600.
  session->displayed.rotation = 1;
  editSize([&](TSizeInputForm& d) {
    EXPECT_EQ(d.GensunLbl->text(), QStringLiteral("900x600"));
    d.CancelBtn->click();
  });
}

TEST_F(SizeInputFormTest, RefusesSizesOutsideTheRangeOrTheWindowAndLaysOutAnAcceptedOne) {
  ASSERT_NO_FATAL_FAILURE(start());
  editSize([&](TSizeInputForm& d) {
    // With no photo shown there is no ratio to keep, so the check box is off and disabled and each
    // edit is typed independently.
    EXPECT_EQ(d.GensunLbl->text(), QStringLiteral("（未表示）"));
    EXPECT_FALSE(d.KeepChk->isChecked() || d.KeepChk->isEnabled());
    type(d.WidthEdit, QStringLiteral("1025"));
    type(d.HeightEdit, QStringLiteral("768"));
    QTest::mouseClick(d.WinBtn[0], Qt::LeftButton);
    // 1025x768 is refused as out of range. The dialog stays open with the caret at the start of
    // the width.
    d.KetteiBtn->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), d.WidthEdit);  // the caret back at the width
    EXPECT_EQ(d.WidthEdit->cursorPosition(), 0);
    type(d.WidthEdit, QStringLiteral("800"));
    // 800x601 with the 800x600 window chosen is refused with a second message.
    type(d.HeightEdit, QStringLiteral("601"));
    QTest::mouseClick(d.WinBtn[3], Qt::LeftButton);  // 800x600 window
    d.KetteiBtn->click();
    EXPECT_TRUE(d.isVisible());
    type(d.WidthEdit, QStringLiteral("700"));
    type(d.HeightEdit, QStringLiteral("500"));
    // 700x500 fits the 800 window and is accepted, closing the dialog.
    d.KetteiBtn->click();
  });
  // Exactly one message was shown for each refused size.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].lines,
            MessageLines{"入力されたサイズは、範囲を超えています。"});
  EXPECT_EQ(prompter.shown[1].lines[1], "写真表示サイズよりも小さく指定されています。");
  // The accepted size becomes setting 7, takes the 800 layout, is shown in the menu caption, and
  // is saved to the settings file at once.
  EXPECT_EQ(session->settings.displaySize, 7);
  EXPECT_EQ(session->settings.customWidth, 700);
  EXPECT_EQ(session->settings.customHeight, 500);
  EXPECT_EQ(form().DisplayWidth(), 700);
  EXPECT_EQ(form().DisplayHeight(), 500);
  EXPECT_EQ(form().layoutGeometry().kind, LayoutKind::k800);
  EXPECT_TRUE(form().menuAction(QStringLiteral("SizeNiniMenu"))->isChecked());
  EXPECT_EQ(caption("SizeNiniMenu"), QStringLiteral("任意（700x500）"));
  AppSettings saved;
  ASSERT_TRUE(LoadSettings(data.path() / kSettingsFileName, saved).fileRead);
  EXPECT_EQ(saved.displaySize, 7);

  // 800x601 with the window chosen automatically takes the 1024 layout.
  editSize([&](TSizeInputForm& d) {
    // The dialog reopens with the saved window choice and the saved width.
    EXPECT_TRUE(d.WinBtn[3]->isChecked());
    EXPECT_EQ(d.WidthEdit->text(), QStringLiteral("700"));
    type(d.WidthEdit, QStringLiteral("800"));
    type(d.HeightEdit, QStringLiteral("601"));
    // With the automatic window, 800x601 is accepted and takes the 1024 layout, setting 4.
    QTest::mouseClick(d.WinBtn[0], Qt::LeftButton);
    d.KetteiBtn->click();
  });
  EXPECT_EQ(session->settings.displaySize, 4);
  EXPECT_EQ(form().layoutGeometry().kind, LayoutKind::k1024);
  EXPECT_EQ(form().DisplayHeight(), 601);
}

// After the fixed 640 size, the dialog opens with the automatic window chosen, and Cancel keeps
// the 640 menu check.
TEST_F(SizeInputFormTest, AFixed640SizeOpensWithTheAutomaticWindow) {
  ASSERT_NO_FATAL_FAILURE(start());
  trigger("Size640Menu");
  editSize([&](TSizeInputForm& d) {
    EXPECT_TRUE(d.WinBtn[0]->isChecked());
    d.CancelBtn->click();
  });
  EXPECT_TRUE(form().menuAction(QStringLiteral("Size640Menu"))->isChecked());
}

}  // namespace
}  // namespace lumika
