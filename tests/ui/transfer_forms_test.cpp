/*
 * Tests the file-transfer dialogs and the viewer's transfer and sort menu items, driving real
 * widgets much as a user would. Each test builds its form or the whole viewer over test doubles: a
 * scripted prompter that records every message window, and a fake platform that answers folder
 * pickers and supplies the pictures and desktop folders. Temporary directories stand in for memory
 * cards, photo folders and the settings folder, and the files left there are checked afterwards.
 * Modal dialogs are answered either by clicking their buttons directly or through
 * test::onModalWindow, which is called before the menu item that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "core/files/transfer_kinds.h"
#include "shell/modal_driver.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/app/viewer_windows.h"
#include "ui/files/make_folder_form.h"
#include "ui/files/tensou2_form.h"
#include "ui/files/tensou_form.h"
#include "ui/files/tensou_set_form.h"
#include "ui/shell/main_form.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The second argument of setOptions leaves the date-folder box disabled while keeping its checked
// state. The standard button then restores {false, true, true}, even after the test unchecks two
// boxes.
TEST(TensouForm, OptionsRoundTripAndTheDateFolderBoxForACamera) {
  TTensouForm form;
  form.setOptions({false, true, true}, true);
  EXPECT_TRUE(form.ReadOnlyChk->isChecked());  // checked = locked photos stay behind
  EXPECT_FALSE(form.MakeFolderChk->isEnabled());
  EXPECT_TRUE(form.MakeFolderChk->isChecked());      // disabled, but keeps its state
  QTest::mouseClick(form.MovieLbl, Qt::LeftButton);  // a press on a label toggles its box
  // Clicking the label turns the middle option from true to false and leaves the other two as they
  // were.
  EXPECT_EQ(form.options(), (TransferOptions{false, false, true}));
  form.MakeFolderChk->setChecked(false);
  form.ReadOnlyChk->setChecked(false);
  form.HyoujunBtn->click();
  EXPECT_EQ(form.options(), (TransferOptions{false, true, true}));
}

// Rows are indexed from 0, but the picker's title counts cameras from 1. Choosing a folder for a
// camera with no name takes the folder's last path component, 100PHOTO, as the name.
TEST(TensouSetForm, FolderButtonNamesAnUnnamedCameraAndCloseTakesTheEdits) {
  test::FakePlatform platform;
  AppSettings settings;
  settings.cameraName = {"", "Old", ""};
  settings.cameraFolder = {"", "/media/old", ""};
  TTensouSetForm form(settings, platform);
  EXPECT_EQ(form.CameraEdit[0]->text(), QStringLiteral("（カメラ名未設定）"));
  EXPECT_EQ(form.FolderEdit[0]->text(), QStringLiteral("（フォルダ未設定）"));
  platform.browseAnswer = "/media/card/DCIM/100PHOTO";
  form.FolderBtn[0]->click();
  ASSERT_EQ(platform.browsed.size(), 1u);
  EXPECT_EQ(platform.browsed[0].first, "「デジタルカメラ(1)」のフォルダを設定");
  EXPECT_EQ(form.CameraEdit[0]->text(), QStringLiteral("100PHOTO"));
  // With no answer, the fake picker acts as if the user cancelled, so the second click must leave
  // the folder text from the first browse.
  platform.browseAnswer.reset();  // a cancelled picker leaves the row as it is
  form.FolderBtn[0]->click();
  EXPECT_EQ(form.FolderEdit[0]->text(), QStringLiteral("/media/card/DCIM/100PHOTO"));
  form.ClearBtn[1]->click();   // the second camera loses its folder and keeps its name
  form.ClearNBtn[0]->click();  // the first loses its name: its folder names it again on OK
  // OK stores the edits. Because the first camera's name was cleared, OK names it again from its
  // folder, giving 100PHOTO. The second camera keeps Old with an empty folder.
  form.KetteiBtn->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  AppSettings out;
  form.model().store(out);
  EXPECT_EQ(out.cameraName[0], "100PHOTO");
  EXPECT_EQ(out.cameraFolder[0], "/media/card/DCIM/100PHOTO");
  EXPECT_EQ(out.cameraName[1], "Old");
  EXPECT_EQ(out.cameraFolder[1], "");
}

TEST(MakeFolderForm, RefusesForbiddenCharactersAndStaysOpen) {
  test::ScriptedPrompter prompter;
  TMakeFolderForm form(prompter);
  EXPECT_EQ(form.NameEdit->text(), QStringLiteral("新しいフォルダ"));
  // The form is shown so that isVisible can prove the refused name did not close the dialog.
  form.show();
  form.NameEdit->setText(QStringLiteral("a*b"));
  form.MakeBtn->click();
  // Exactly one message is expected for the refused name, and nothing is accepted until a name
  // without those characters is entered.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            MessageLines{"フォルダ名に「\\/:*?\"<>|」の文字は使用できません。"});
  EXPECT_TRUE(form.isVisible());
  form.NameEdit->setText(QStringLiteral("旅行"));
  form.MakeBtn->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.folderName(), "旅行");
}

// dir is declared before platform, so its path already exists when platform's initializer puts the
// trash folder inside it. The constructor makes the card and photos folders before the job names
// them as source and destination.
struct TransferWindowRig {
  test::TempDir dir;
  test::ScriptedPrompter prompter;
  test::FakePlatform platform{dir.path() / "Trash"};
  QWidget main;
  TransferJob job;
  TransferWindowRig() {
    fs::create_directories(dir.path() / "card");
    fs::create_directories(dir.path() / "photos");
    job = {1,
           (dir.path() / "card").string(),
           (dir.path() / "photos").string(),
           false,
           {true, true, false}};
  }
  TransferEnvironment env() { return {prompter, platform, {}, 1}; }
};

// The hook records the count label at each progress step. With two files the label reads two left,
// then one left, so the remaining count includes the file being copied.
TEST(Tensou2Form, RunsEveryFileAndShowsTheLastOneAsOneLeft) {
  TransferWindowRig rig;
  rig.dir.write("card/a.jpg", "a");
  rig.dir.write("card/b.jpg", "b");
  TTensou2Form window(rig.job, rig.env(), &rig.main);
  std::vector<QString> texts;
  // The subscription is kept in a local so that it stays in force while exec runs the copy.
  const HookSubscription watching = window.run().progressChanged.subscribe(
      [&] { texts.push_back(window.MaisuLbl->text()); });
  EXPECT_EQ(window.windowTitle(), QStringLiteral("転送しています。"));
  window.exec();
  EXPECT_EQ(window.result().transferred, 2);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("あと２枚です 「")));
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("あと１枚です 「")));
  EXPECT_TRUE(fs::exists(rig.dir.path() / "photos/a.jpg"));
  EXPECT_TRUE(fs::exists(rig.dir.path() / "photos/b.jpg"));
}

// The file is three pieces long, so the copy is still in progress after the first progress step.
TEST(Tensou2Form, EscapeCancelsABigCopyAndRemovesItsPartialTarget) {
  TransferWindowRig rig;
  rig.dir.write("card/MVI.AVI", std::string(TransferRun::kPieceBytes * 3, 'm'));
  TTensou2Form window(rig.job, rig.env(), &rig.main);
  bool sawPartial = false;
  // sawName starts true, so if the deferred check never runs, both expectations below fail instead
  // of passing silently.
  bool sawName = true;
  // Esc as soon as the first piece is written (under a temporary name).
  const HookSubscription watching = window.run().progressChanged.subscribe([&] {
    // Deferring with a zero-delay timer runs the check and the Escape from exec's event loop after
    // the hook returns, at a moment when one piece is already written.
    QTimer::singleShot(0, &window, [&] {
      sawPartial = !fs::is_empty(rig.dir.path() / "photos");
      sawName = fs::exists(rig.dir.path() / "photos/MVI.AVI");
      QTest::keyClick(&window, Qt::Key_Escape);
    });
  });
  window.exec();
  EXPECT_TRUE(sawPartial);
  EXPECT_FALSE(sawName);
  EXPECT_TRUE(window.result().cancelled);
  EXPECT_TRUE(fs::is_empty(rig.dir.path() / "photos"));
  // Cancelling removes only the partial target. The source keeps all three pieces.
  EXPECT_EQ(fs::file_size(rig.dir.path() / "card/MVI.AVI"), TransferRun::kPieceBytes * 3);
}

// The whole viewer: the menu's captions, a transfer from a camera and a sort, as a user runs them.
class TransferMenuTest : public ::testing::Test {
 protected:
  TransferMenuTest() {
    fs::create_directories(home.path() / "Pictures");
    fs::create_directories(home.path() / "card");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
  }
  // Each call builds a fresh session and set of windows over the data folder. It waits up to 2000
  // ms for the first activation before the check runs, and closes the main form afterwards.
  void run(const std::function<void(MainSession&, TMainForm&)>& check) {
    MainSession session(platform, prompter, data.str());
    ViewerWindows windows(session, {});
    windows.mainForm().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
    check(session, windows.mainForm());
    windows.mainForm().close();
  }
  test::TempDir data;
  test::TempDir home;
  // home is declared before platform, so its trash path is valid when platform is initialized.
  test::FakePlatform platform{home.path() / "Trash"};
  test::ScriptedPrompter prompter;
};

TEST_F(TransferMenuTest, CaptionsFollowTheCardWhenTheMenuOpens) {
  run([&](MainSession& session, TMainForm& form) {
    QAction* item = form.menuAction(QStringLiteral("TensouDtoPCMenu1"));
    // With no camera configured, the caption is marked with × and uses the default camera label.
    EXPECT_EQ(item->text(), QStringLiteral("×「デジタルカメラ１」→選択中フォルダ"));
    session.settings.cameraName[0] = "Card";
    session.settings.cameraFolder[0] = (home.path() / "card").string();
    // The captions are rebuilt from the settings when the transfer menu is about to show. The test
    // emits that signal directly instead of opening the menu.
    emit form.menu(QStringLiteral("TensouMenu"))->aboutToShow();
    EXPECT_EQ(item->text(), QStringLiteral("◎「Card」→選択中フォルダ"));
    EXPECT_EQ(form.menuAction(QStringLiteral("TensouPCtoDMenu1"))->text(),
              QStringLiteral("◎選択中フォルダ→「Card」"));
  });
}

TEST_F(TransferMenuTest, TransferFromACameraThenSortTheFolder) {
  home.write("card/IMG_0001.JPG", "photo");
  // The photo's date, 2004-01-03, gives the destination folder 04-0103 (two-digit year, then month
  // and day). In the same way, 2002-06-15 gives 02-0615 below.
  test::setFileTime(home.path() / "card/IMG_0001.JPG", test::localTime(2004, 1, 3, 12, 0, 0));
  home.write("Pictures/old.jpg", "old");
  test::setFileTime(home.path() / "Pictures/old.jpg", test::localTime(2002, 6, 15, 12, 0, 0));
  run([&](MainSession& session, TMainForm& form) {
    session.settings.cameraName[0] = "Card";
    session.settings.cameraFolder[0] = (home.path() / "card").string();
    test::onModalWindow([](QWidget* w) {  // the options dialog: 実行
      w->findChild<QPushButton*>(QStringLiteral("JikkouBtn"))->click();
    });
    form.menuAction(QStringLiteral("TensouDtoPCMenu1"))->trigger();
    EXPECT_TRUE(fs::exists(home.path() / "Pictures/04-0103/IMG_0001.JPG"));
    // After the transfer, the list moves to the new date folder, which holds the one copied photo.
    EXPECT_EQ(session.list.currentFolder, (home.path() / "Pictures/04-0103").string());
    EXPECT_EQ(session.list.count(), 1);

    // Back to the configured folder's root, then sort it.
    session.list.currentFolder = session.list.slotFolder[1] = (home.path() / "Pictures").string();
    // The sort asks a question first, and this scripted answer is consumed by it.
    prompter.answers = {1};
    form.menuAction(QStringLiteral("MakeFolderMenu"))->trigger();
    EXPECT_TRUE(fs::exists(home.path() / "Pictures/02-0615/old.jpg"));
    EXPECT_FALSE(fs::exists(home.path() / "Pictures/old.jpg"));
    EXPECT_EQ(session.list.currentFolder, (home.path() / "Pictures/02-0615").string());
    EXPECT_EQ(session.settings.transferMovies, 1);
  });
}

// The box of today's kinds is kept beside the settings file, whose 54 lines stay as they are,
// and the Exif option's menu item, which rewrites that file too, keeps it.
TEST_F(TransferMenuTest, TheOptionForTodaysKindsIsKeptBesideTheSettingsAndTakesRawPairs) {
  home.write("card/IMG_0001.JPG", "jpeg");
  home.write("card/IMG_0001.CR2", "raw");
  // The two times fall on either side of midnight. Even so, both files end up in 04-0103, so the
  // raw file follows its JPEG's date rather than its own.
  test::setFileTime(home.path() / "card/IMG_0001.JPG", test::localTime(2004, 1, 3, 23, 59, 59));
  test::setFileTime(home.path() / "card/IMG_0001.CR2", test::localTime(2004, 1, 4, 0, 0, 1));
  const fs::path ext = data.path() / "Lumika2-ext.dat";
  const fs::path ini = data.path() / "Lumika2-ini.dat";
  run([&](MainSession& session, TMainForm& form) {
    session.settings.cameraName[0] = "Card";
    session.settings.cameraFolder[0] = (home.path() / "card").string();
    test::onModalWindow([](QWidget* w) {
      auto* box = w->findChild<QCheckBox*>(QStringLiteral("OtherKindsChk"));
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->isChecked());
      EXPECT_EQ(box->text(), QStringLiteral("RAW・HEIF・MP4なども転送する"));
      box->setChecked(true);
      w->findChild<QPushButton*>(QStringLiteral("KetteiBtn"))->click();
    });
    form.menuAction(QStringLiteral("TensouSetteiMenu"))->trigger();
    // Only the second line of the box file records the kinds option. The Exif menu item below
    // changes the first line and leaves the second at 1.
    EXPECT_EQ(test::readFile(ext), "0\r\n1\r\n");
    const std::string settings = test::readFile(ini);
    EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 54);
    form.menuAction(QStringLiteral("ExifKaitenMenu"))->trigger();
    EXPECT_EQ(test::readFile(ext), "1\r\n1\r\n");

    test::onModalWindow(
        [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("JikkouBtn"))->click(); });
    form.menuAction(QStringLiteral("TensouDtoPCMenu1"))->trigger();
    EXPECT_EQ(test::readFile(home.path() / "Pictures/04-0103/IMG_0001.CR2"), "raw");
    EXPECT_EQ(test::readFile(home.path() / "Pictures/04-0103/IMG_0001.JPG"), "jpeg");
    // Nothing stayed on the card, so nothing is told about it (the welcome and the fake
    // photo's load error are the only windows).
    for (const test::ShownWindow& w : prompter.shown)
      EXPECT_EQ(w.lines.at(0).find("残っています"), std::string::npos) << w.lines.at(0);
    EXPECT_EQ(prompter.shown.size(), 2u);
  });
}

}  // namespace
}  // namespace lumika
