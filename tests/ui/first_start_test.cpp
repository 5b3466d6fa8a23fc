/*
 * Starts a full main window with an empty data folder, so the welcome message is shown over the
 * first view. It then checks that the welcome neither wipes a photo named at start nor leaves
 * anything but the grey background when none was named. startWith builds the session and windows,
 * so each test calls it once.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "core/session/main_session.h"
#include "core/session/welcome_text.h"
#include "support/desktop_fixture.h"
#include "support/jpeg_fixture.h"
#include "ui/app/viewer_windows.h"
#include "ui/shell/main_form.h"

namespace lumika {
namespace {

// The first start of all: no settings file yet, so the welcome comes over the first view.
class FirstStartTest : public test::DesktopFixture {
 protected:
  Rgb viewCentre() {
    const Bitmap& p = windows->mainForm().viewPicture();
    return p.pixel(p.width() / 2, p.height() / 2);
  }
  void startWith(const std::string& startPath) {
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    windows = std::make_unique<ViewerWindows>(*session, startPath);
    windows->mainForm().show();
    // The prompter's first message on a first start is the welcome; the 50 ms wait afterwards lets
    // events queued behind it run before the view is sampled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 2000));
    EXPECT_EQ(prompter.shown.back().lines, WelcomeLines());
    QTest::qWait(50);
  }
  ~FirstStartTest() override {
    // windows stays null until startWith has run.
    if (windows) windows->mainForm().close();
  }

  std::unique_ptr<MainSession> session;
  std::unique_ptr<ViewerWindows> windows;
};

TEST_F(FirstStartTest, APhotoNamedAtTheStartStaysInViewAfterTheWelcome) {
  Bitmap red(160, 120);
  red.fill({220, 0, 0});
  const auto file = home.write("elsewhere/red.jpg", test::makeJpeg(red));
  startWith(file.string());
  ASSERT_TRUE(session->displayed.shown());
  const Rgb centre = viewCentre();
  EXPECT_GT(centre.r, 180) << "the view was wiped after the welcome";
  EXPECT_LT(centre.g, 40);
}

TEST_F(FirstStartTest, WithoutAPhotoTheViewIsGreyAfterTheWelcome) {
  startWith({});
  EXPECT_FALSE(session->displayed.shown());
  EXPECT_EQ(viewCentre(), (Rgb{128, 128, 128}));
}

}  // namespace
}  // namespace lumika
