#pragma once
// A bare main window for a test of one part bound to it (no other viewer windows). A test
// makes the window, binds its part, then shows it.
#include <QTest>
#include <memory>
#include <string>

#include "core/session/main_session.h"
#include "support/desktop_fixture.h"
#include "ui/shell/main_form.h"

namespace lumika::test {

class MainFormFixture : public DesktopFixture {
 protected:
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

  std::unique_ptr<MainSession> session;
  std::unique_ptr<TMainForm> form;
};

}  // namespace lumika::test
