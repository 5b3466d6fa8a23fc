#pragma once
// What a window test runs the program against: a data folder, a home with a Pictures folder
// (configured folder 1 on the first start), the fake desktop and the scripted prompter.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>

#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika::test {

class DesktopFixture : public ::testing::Test {
 protected:
  DesktopFixture() {
    std::filesystem::create_directories(pictures());
    platform.folders.pictures = pictures().string();
    platform.folders.desktop = home.str();
  }

  std::filesystem::path pictures() const { return home.path() / "Pictures"; }
  // Lets the welcome of a first run come and forgets the lines shown so far.
  void forgetFirstRunLines() {
    QTest::qWait(20);
    prompter.shown.clear();
  }

  TempDir data;
  TempDir home;
  FakePlatform platform;
  ScriptedPrompter prompter;
};

}  // namespace lumika::test
