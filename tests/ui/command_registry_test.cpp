/*
 * Tests the command registry through a real main form. Each test registers a handler for a command
 * id and drives it through menu actions, a key call or a connected button, pushing the
 * CommandSource of each run into `ran`. The fixture gives the session a fake platform with an
 * existing pictures folder. It also supplies a scripted prompter, which records every explanation
 * the registry shows so the tests can read their lines.
 */
#include "ui/frame/command_registry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <vector>

#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/shell/main_form.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

class CommandRegistryTest : public ::testing::Test {
 protected:
  CommandRegistryTest() {
    // The pictures folder is created before the session is built, so the session is handed a path
    // that already exists.
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    form = std::make_unique<TMainForm>(*session, std::string());
  }
  CommandRegistry& commands() { return form->commands(); }
  QAction* item(const char* name) { return form->menuAction(QString::fromLatin1(name)); }

  test::TempDir data, home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
  std::unique_ptr<MainSession> session;
  std::unique_ptr<TMainForm> form;
  std::vector<CommandSource> ran;
};

TEST_F(CommandRegistryTest, EveryMenuItemOfACommandRunsItsOneHandler) {
  commands().add(CommandId::kSlideshow,
                 CommandRegistry::Handler([this](const CommandCall& c) { ran.push_back(c.source); }));
  // Two different menu items lead to the slideshow command; both reach the single handler and
  // report kMenu, and a key run then reports kKey.
  item("MSlideMenu")->trigger();
  item("SlideMenu")->trigger();
  commands().run(CommandId::kSlideshow, {CommandSource::kKey});
  EXPECT_EQ(ran, (std::vector<CommandSource>{CommandSource::kMenu, CommandSource::kMenu,
                                             CommandSource::kKey}));
}

TEST_F(CommandRegistryTest, NothingRunsWhileBusyAndARefusedRadioItemKeepsTheOldCheck) {
  commands().add(CommandId::kSortByExifDate, [this] { ran.push_back(CommandSource::kMenu); });
  form->checkMenusFromSettings();
  ASSERT_TRUE(item("FNameMenu")->isChecked());
  // With appReady false the registry treats the app as busy: the trigger is dropped, and the radio
  // check stays on the file-name item instead of moving to the triggered one.
  session->appReady = false;
  item("ExifMenu")->trigger();
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(item("FNameMenu")->isChecked());
  EXPECT_FALSE(item("ExifMenu")->isChecked());
}

TEST_F(CommandRegistryTest, WithoutAPhotoEachSourceGetsItsOwnExplanation) {
  QPushButton button;
  commands().add(CommandId::kRotateRight, [this] { ran.push_back(CommandSource::kKey); });
  commands().connectButton(CommandId::kRotateRight, &button);
  // No photo is displayed yet, so each of the three calls is refused with a prompt whose first
  // line names its source: the key, then the menu item, then the button.
  commands().run(CommandId::kRotateRight, {CommandSource::kKey});
  item("TurnRightMenu")->trigger();
  button.click();
  ASSERT_EQ(prompter.shown.size(), 3u);
  EXPECT_EQ(prompter.shown[0].lines.front(), "『２』キーは、現在表示されている写真を");
  EXPECT_EQ(prompter.shown[1].lines.front(), "このメニューは、現在表示されている写真を");
  EXPECT_EQ(prompter.shown[2].lines.front(), "このボタンは、現在表示されている写真を");
  EXPECT_TRUE(ran.empty());

  // Once a file name is set the photo counts as displayed, and the same button click now reaches
  // the handler.
  session->displayed.fileName = "a.jpg";
  button.click();
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(CommandRegistryTest, AMenuItemOfACommandNotBuiltDoesNothingButAKeyStillExplains) {
  // No handler was added for delete, so its menu item stays silent, while run() by key returns
  // false and still shows the key's explanation.
  item("DeleteMenu")->trigger();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(commands().run(CommandId::kDeletePhoto, {CommandSource::kKey}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines.front(), "『DEL』キーは、現在表示されている写真を");
}

}  // namespace
}  // namespace lumika
