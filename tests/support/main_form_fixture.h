#pragma once
// A bare main window for a test of one part bound to it (no other viewer windows): a data
// folder, a home with a Pictures folder (configured folder 1 on the first start), the fake
// desktop and the scripted prompter. A test makes the window, binds its part, then shows it.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/session/main_session.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/shell/main_form.h"

namespace lumika::test {

class MainFormFixture : public ::testing::Test {
 protected:
  MainFormFixture() {
    std::filesystem::create_directories(picturesFolder());
    platform.folders.pictures = picturesFolder().string();
    platform.folders.desktop = home.str();
  }

  std::filesystem::path picturesFolder() const { return home.path() / "Pictures"; }

  // The session over the data folder and its main window, not shown yet.
  void makeMainForm() {
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    form = std::make_unique<TMainForm>(*session, std::string());
  }
  // Shows the window and waits for its first activation.
  void showMainForm() {
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->activatedOnce; }, 2000));
  }
  // Lets the welcome of a first run come and forgets the lines shown so far.
  void forgetFirstRunLines() {
    QTest::qWait(20);
    prompter.shown.clear();
  }

  TempDir data;
  TempDir home;
  FakePlatform platform;
  ScriptedPrompter prompter;
  std::unique_ptr<MainSession> session;
  std::unique_ptr<TMainForm> form;
};

}  // namespace lumika::test
