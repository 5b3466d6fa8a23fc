/*
 * Opens a TMainForm over a session whose data folder is empty and whose Pictures holds one or two
 * one-byte jpg files, and checks the first start and the sort menu. Only the window, the list and
 * the prompter's record are inspected, not pictures.
 */
#include "ui/shell/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <filesystem>

#include "core/session/welcome_text.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() {
    fs::create_directories(home.path() / "Pictures");
    home.write("Pictures/a.jpg", "x");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
  }
  test::TempDir data;
  test::TempDir home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
};

TEST_F(MainFormTest, FirstStartShowsTheWelcomeOnceAndListsFolderOne) {
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Lumika２"));
  form.show();
  // The welcome arrives after show, so the test waits on the prompter; the 50 ms wait and the size
  // check then show that it is not posted again. Closing the form writes the settings file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 2000));
  EXPECT_EQ(prompter.shown[0].lines, WelcomeLines());
  EXPECT_EQ(session.list.count(), 1);
  EXPECT_EQ(form.centralWidget()->size(), QSize(1016, 673));
  EXPECT_EQ(form.centralWidget()->palette().color(QPalette::Window), QColor(0, 128, 0));
  QTest::qWait(50);
  EXPECT_EQ(prompter.shown.size(), 1u);  // once
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(fs::exists(data.path() / "Lumika2-ini.dat"));
}

TEST_F(MainFormTest, SortMenuChecksFollowTheSettingsAndRescan) {
  home.write("Pictures/b.jpg", "x");
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
  QAction* right = nullptr;
  for (QAction* a : form.menuBar()->findChildren<QAction*>())
    if (a->text() == QStringLiteral("右から順に")) right = a;
  ASSERT_NE(right, nullptr);
  EXPECT_FALSE(right->isChecked());
  // With stripDirection -1 the list is rescanned with b.jpg first, and position becomes 2, the
  // index a.jpg now has.
  right->trigger();
  EXPECT_EQ(session.settings.stripDirection, -1);
  EXPECT_EQ(session.list.entry(1).name, "b.jpg");
  EXPECT_EQ(session.list.position, 2);
}

}  // namespace
}  // namespace lumika
