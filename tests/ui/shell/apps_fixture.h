#pragma once
// The whole viewer on a folder of two photos (1500x1000 and 600x900), with the desktop's two
// applications folders in the test's home, each holding one entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>
#include <memory>

#include "core/session/main_session.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/app/viewer_windows.h"
#include "ui/shell/main_form.h"
#include "ui/shell/photo_view.h"

namespace lumika::test {

class AppsFixture : public ::testing::Test {
 protected:
  AppsFixture() {
    namespace fs = std::filesystem;
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
    platform.folders.programs = (home.path() / "local-apps").string();
    platform.folders.commonPrograms = (home.path() / "usr-apps").string();
    home.write("Pictures/a.jpg", makeJpeg(testPicture(1500, 1000)));
    home.write("Pictures/b.jpg", makeJpeg(testPicture(600, 900)));
    commonEntry = home.write("usr-apps/viewer.desktop",
                             "[Desktop Entry]\nType=Application\nName=Viewer\n"
                             "Name[ja]=ビューア\nExec=viewer %f\n")
                      .string();
    userEntry = home.write("local-apps/mine.desktop",
                           "[Desktop Entry]\nType=Application\nName=Mine & Yours\nExec=mine %f\n")
                    .string();
  }
  ~AppsFixture() override {
    if (windows) form().close();
  }

  void start() {
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    windows = std::make_unique<ViewerWindows>(*session, std::string());
    windows->photoView().setPrefetching(false);
    form().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->activatedOnce; }, 2000));
    QTest::qWait(20);
    prompter.shown.clear();
  }
  TMainForm& form() { return windows->mainForm(); }
  bool show(int index) {
    session->list.position = index;
    return windows->photoView().ShowPhoto(index);
  }
  void trigger(const char* item) { form().menuAction(QString::fromLatin1(item))->trigger(); }
  QString caption(const char* item) {
    return form().menuAction(QString::fromLatin1(item))->text();
  }
  std::string photo(const char* name) { return (home.path() / "Pictures" / name).string(); }

  TempDir data;
  TempDir home;
  FakePlatform platform;
  ScriptedPrompter prompter;
  std::string commonEntry, userEntry;
  std::unique_ptr<MainSession> session;
  std::unique_ptr<ViewerWindows> windows;
};

}  // namespace lumika::test
