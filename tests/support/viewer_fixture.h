#pragma once
// The whole viewer for a window test, over the test's desktop. A test writes its photos, then
// calls start().
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/session/main_session.h"
#include "support/desktop_fixture.h"
#include "ui/app/viewer_windows.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"

namespace lumika::test {

class ViewerFixture : public DesktopFixture {
 protected:
  ~ViewerFixture() override {
    if (windows) form().close();
  }

  // Starts the viewer and waits for its first activation; the lines shown until then are
  // forgotten.
  void start() {
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    windows = std::make_unique<ViewerWindows>(*session, std::string());
    form().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->activatedOnce; }, 2000));
    forgetFirstRunLines();
  }

  std::string photo(const std::string& name) const { return (pictures() / name).string(); }
  TMainForm& form() { return windows->mainForm(); }
  // Shows entry index as a click on its thumbnail does.
  bool show(int index) {
    session->list.setPosition(index);
    return windows->photoView().ShowPhoto(index);
  }
  void trigger(const char* item) { form().menuAction(QString::fromLatin1(item))->trigger(); }

  std::unique_ptr<MainSession> session;
  std::unique_ptr<ViewerWindows> windows;
};

}  // namespace lumika::test
