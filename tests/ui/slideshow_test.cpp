/*
 * Tests the slideshow and the full-screen window on the viewer fixture. The fixture writes five
 * plain-colour JPEGs, a.jpg to e.jpg, into Pictures, and photoIn names the one a picture shows by
 * its centre pixel. start() gives the runner's engine a FakeSlideClock and stops prefetching, so
 * the show's waits run on the fake clock and clock.at callbacks act at set moments of a show
 * without real seconds passing. The runner's execDialog and the full-screen execWindow are
 * replaced by lambdas that set controls and answer, so the item or key that starts a show returns
 * after the show has ended. expectRestored checks what every ended show must leave behind.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <filesystem>

#include "core/slideshow/fake_slide_clock.h"
#include "support/main_window_controls.h"
#include "support/jpeg_fixture.h"
#include "support/viewer_fixture.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/slideshow/slide_form.h"
#include "ui/slideshow/slideshow_runner.h"
#include "ui/viewing/full_gamen_form.h"
#include "ui/viewing/full_screen_commands.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The photos a.jpg .. e.jpg, each one plain colour.
const Rgb kColours[] = {{220, 0, 0}, {0, 220, 0}, {0, 0, 220}, {220, 220, 220}, {220, 220, 0}};

// Which photo a picture shows at its centre: 0 for a.jpg .. 4, -1 black, -2 anything else.
int photoIn(const Bitmap& b) {
  // An empty bitmap matches no photo.
  if (b.empty()) return -2;
  const Rgb c = b.pixel(b.width() / 2, b.height() / 2);
  // All channels under 40 are read as black, the picture shown for a photo that could not be
  // loaded.
  if (c.r < 40 && c.g < 40 && c.b < 40) return -1;
  // The colours use only 0 and 220 per channel, so a tolerance of 40 matches at most one of them.
  // For example, (215, 210, 5) is only e.jpg.
  for (int k = 0; k < 5; ++k)
    if (std::abs(c.r - kColours[k].r) < 40 && std::abs(c.g - kColours[k].g) < 40 &&
        std::abs(c.b - kColours[k].b) < 40)
      return k;
  return -2;
}

class SlideshowWindow : public test::ViewerFixture {
 protected:
  SlideshowWindow() {
    for (int k = 0; k < 5; ++k) {
      Bitmap picture(320, 240);
      picture.fill(kColours[k]);
      home.write("Pictures/" + std::string(1, char('a' + k)) + ".jpg",
                 test::makeJpeg(picture, {.quality = 95}));
    }
  }

  void start() {
    ASSERT_NO_FATAL_FAILURE(ViewerFixture::start());
    // The engine waits on the fake clock from here on, so clock.elapsed() measures the show's time
    // in milliseconds.
    runner().engine().setClock(clock);
    windows->photoView().setPrefetching(false);
  }
  SlideshowRunner& runner() { return windows->slideshow(); }
  int inView() { return photoIn(form().viewPicture()); }
  // The dialog answers with a start after choose() has set its controls.
  void startWith(std::function<void(TSlideForm&)> choose, bool full = false) {
    // The lambda stands in for the modal dialog. It sets the controls, presses a start button, and
    // returns the result that button set, which the runner takes as the answer.
    runner().execDialog = [choose, full](TSlideForm& d) {
      choose(d);
      if (full)
        d.FullStartBtnClick();
      else
        d.StartBtnClick();
      return d.result();
    };
  }
  // A one-second interval from the current photo, neither going on to the next folder nor
  // repeating, so a show from a.jpg ends after e.jpg at 5000 ms.
  static void oneSecondOnce(TSlideForm& d) {
    d.Time1Btn->setChecked(true);
    d.StartCursorBtn->setChecked(true);
    d.NextFolderChk->setChecked(false);
    d.RepeatChk->setChecked(false);
  }
  // Checks that the app is ready again, the screen saver is allowed and was called, no frame is
  // held ahead, the running flag is off and the override cursor is gone.
  void expectRestored() {
    EXPECT_TRUE(session->appReady);
    EXPECT_FALSE(platform.screenSaverInhibited);
    EXPECT_FALSE(platform.screenSaverCalls.empty());
    EXPECT_TRUE(runner().engine().SlideFrame.empty());
    EXPECT_FALSE(runner().slideFlags().running);
    // No cursor of the show stays. The hourglass of thumbnails still being made (their workers
    // run at idle priority and wait while the machine is busy) goes once they are made.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 20000));
  }

  FakeSlideClock clock;
};

// Each stored setting must appear in its control. Then three bad intervals, a fraction, zero and a
// negative number, are each refused with one message, the result left at 0, and the text selected
// for retyping.
TEST_F(SlideshowWindow, DialogShowsTheSettingsAndRefusesABadIntervalWithoutApplyingAnything) {
  ASSERT_NO_FATAL_FAILURE(start());
  AppSettings& s = session->settings;
  s.slideInterval = 30;
  s.slideCustomInterval = 7;
  s.slideTransition = 3;
  s.fadeSpeed = 4;
  s.sharpness = 10;
  s.qualityMode = 1;
  s.slideRepeat = 1;
  s.slideNextFolder = 0;
  // Showing photo 5, the last, makes the dialog offer to start from the first photo.
  ASSERT_TRUE(show(5));
  runner().execDialog = [&](TSlideForm& d) -> int {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("スライドショー（自動コマ送り観賞）"));
    EXPECT_TRUE(d.StartHajimeBtn->isChecked()) << "at the last photo the show starts over";
    EXPECT_TRUE(d.Time30Btn->isChecked());
    EXPECT_EQ(d.TimeNiniEdit->text(), QStringLiteral("7"));
    EXPECT_TRUE(d.FadeBtn->isChecked());
    EXPECT_EQ(d.FSpeedBox->currentIndex(), 4);
    EXPECT_EQ(d.SharpBox->currentIndex(), 3);
    EXPECT_TRUE(d.KousokuBtn->isChecked());
    EXPECT_FALSE(d.KoukaBox->isEnabled()) << "the quality lists serve high quality only";
    d.KougashitsuBtn->setChecked(true);
    EXPECT_TRUE(d.SharpBox->isEnabled());
    EXPECT_TRUE(d.RepeatChk->isChecked());
    EXPECT_FALSE(d.NextFolderChk->isChecked());
    EXPECT_TRUE(d.FullStartBtn->isEnabled());

    for (const char* bad : {"2.5", "0", "-3"}) {
      prompter.shown.clear();
      d.TimeNiniEdit->setText(QString::fromLatin1(bad));
      d.StartBtnClick();
      EXPECT_EQ(d.result(), 0) << bad;
      EXPECT_EQ(prompter.shown.size(), 1u) << bad;
      if (prompter.shown.empty()) continue;
      EXPECT_EQ(prompter.shown[0].lines,
                (MessageLines{"表示間隔の秒数は", "１秒以上の整数が指定できます。"}));
      EXPECT_EQ(d.TimeNiniEdit->selectedText(), QString::fromLatin1(bad));
    }
    // Returning 0 is a cancel, so the high quality chosen in the dialog is not stored.
    return 0;  // cancel
  };
  form().menuAction(QStringLiteral("SlideMenu"))->trigger();
  EXPECT_EQ(s.slideCustomInterval, 7);
  EXPECT_EQ(s.qualityMode, 1);
  EXPECT_EQ(clock.waits(), 0) << "a cancelled dialog starts nothing";
}

// Stored values that are not rows of their lists are shown as the rows the show uses for them, not
// left unselected.
TEST_F(SlideshowWindow, DialogShowsAStoredIndexOutsideAListAsTheRowTheShowUses) {
  ASSERT_NO_FATAL_FAILURE(start());
  AppSettings& s = session->settings;
  s.starSandSpeed = 7;
  s.pageWipeDirection = -1;
  s.pageWipeSpeed = 5;
  s.fadeMode = 9;
  s.fadeSpeed = -2;
  bool shown = false;
  runner().execDialog = [&](TSlideForm& d) {
    shown = true;
    EXPECT_EQ(d.HSpeedBox->currentText(), QStringLiteral("速さ３（標準）"));
    EXPECT_EQ(d.PHoukouBox->currentText(), QStringLiteral("左から"));
    EXPECT_EQ(d.PSpeedBox->currentText(), QStringLiteral("速さ２（標準）"));
    EXPECT_EQ(d.FInOutBox->currentText(), QStringLiteral("アウト→イン"));
    EXPECT_EQ(d.FSpeedBox->currentText(), QStringLiteral("速さ３（標準）"));
    return 0;
  };
  trigger("SlideMenu");
  EXPECT_TRUE(shown);
}

// The show runs from a.jpg. At 1.5 s the window title, the state label, the screen saver and the
// size label must show the running show.
TEST_F(SlideshowWindow, StartRunsTheShowInTheViewAndRestoresTheWindow) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  startWith([](TSlideForm& d) {
    oneSecondOnce(d);
    d.TimeNiniEdit->setText(QStringLiteral("99999"));
    d.SharpBox->setCurrentIndex(0);
  });
  int shownMidway = -2, aheadMidway = -2;
  clock.at(1500, [&] {
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Lumika２（スライドショーMode）"));
    EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【スライドショー】"));
    EXPECT_FALSE(session->appReady);
    EXPECT_TRUE(platform.screenSaverInhibited);
    EXPECT_EQ(test::controlsOf(form()).SizeLbl->text(), QStringLiteral("320x240"));
    shownMidway = inView();
    // SlideFrame is the frame the engine prepares for the next photo.
    aheadMidway = photoIn(runner().engine().SlideFrame);
  });
  QTest::keyClick(&form(), Qt::Key_F9);
  EXPECT_EQ(shownMidway, 1);
  EXPECT_EQ(aheadMidway, 2) << "the next photo is rendered before the wait ends";
  // Five photos at one second each.
  EXPECT_EQ(clock.elapsed(), 5000u) << "a, then b..e for one second each";
  EXPECT_EQ(inView(), 4);
  // The view ends on e.jpg, but the list position returns to where the show began.
  EXPECT_EQ(session->list.position, 1) << "the ended show leaves the position at the start";
  EXPECT_EQ(session->settings.slideInterval, 1);
  EXPECT_EQ(session->settings.slideCustomInterval, 99999);
  EXPECT_EQ(session->settings.sharpness, 4);
  EXPECT_TRUE(form().menuAction(QStringLiteral("SPKanariMenu"))->isChecked());
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Lumika２"));
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【通常モード】"));
  expectRestored();
}

// What the window itself shows in the view, as painted on the screen: the photo in the view's
// picture when every pixel on the screen matches it, -2 when the screen shows something else.
int photoOnScreen(TMainForm& form) {
  // Grabs the window's pixels under the view's picture and compares each one exactly. It returns
  // -3 when the grab comes back in another size than the picture.
  const Bitmap& picture = form.viewPicture();
  const QPoint origin = test::controlsOf(form).ViewImg->mapTo(&form, QPoint(0, 0));
  const QImage shot = form.screen()
                          ->grabWindow(form.winId(), origin.x(), origin.y(), picture.width(),
                                       picture.height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  if (shot.width() != picture.width() || shot.height() != picture.height()) return -3;
  for (int y = 0; y < shot.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      const Rgb p = picture.pixel(x, y);
      // A single differing pixel means a transition left part of an older picture on the screen.
      if (row[x] != qRgb(p.r, p.g, p.b)) return -2;
    }
  }
  return photoIn(picture);
}

// Seven cases, no transition, page wipe, star sand and four fade modes, each shown from a.jpg. The
// screen is sampled halfway through each one-second wait for b, c and d, then checked for e after
// the end.
TEST_F(SlideshowWindow, EveryTransitionLeavesEachPhotoOnTheWindowsScreen) {
  ASSERT_NO_FATAL_FAILURE(start());
  struct Case {
    const char* name;
    std::function<void(TSlideForm&)> choose;
  } cases[] = {
      {"none", [](TSlideForm& d) { d.KoukaNoBtn->setChecked(true); }},
      {"page wipe",
       [](TSlideForm& d) {
         d.PageBtn->setChecked(true);
         d.PSpeedBox->setCurrentIndex(0);
       }},
      {"star sand with a last partial batch",
       [](TSlideForm& d) {
         d.HoshizunaBtn->setChecked(true);
         d.HSpeedBox->setCurrentIndex(3);  // 500 refreshes: the pixels do not divide evenly
       }},
  };
  // The fade cases are added in a loop, one for each of the four rows of the in/out list.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (int mode = 0; mode < 4; ++mode)
    all.push_back({"fade", [mode](TSlideForm& d) {
                     d.FadeBtn->setChecked(true);
                     d.FInOutBox->setCurrentIndex(mode);
                     d.FSpeedBox->setCurrentIndex(0);
                   }});
  // At 640x480, 500 refreshes of 614 pixels leave 200 for a last partial batch.
  trigger("Size640Menu");
  ASSERT_EQ(form().DisplayWidth(), 640);
  const int pixels = form().DisplayWidth() * form().DisplayHeight();
  // 640 × 480 = 307200 pixels make batches of 614, and 614 × 500 = 307000 leaves 200 pixels, so
  // the remainder is not zero.
  ASSERT_NE(pixels % (pixels / 500), 0);
  for (size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE(std::string(all[k].name) + " " + std::to_string(k));
    // Each case starts again from a.jpg.
    ASSERT_TRUE(show(1));
    startWith([&, k](TSlideForm& d) {
      oneSecondOnce(d);
      all[k].choose(d);
    });
    std::vector<int> seen;
    // The fake clock keeps counting across cases, so the sample times are offsets from the time
    // each case starts.
    const uint32_t t0 = static_cast<uint32_t>(clock.elapsed());
    // Samples at 1.5, 2.5 and 3.5 s fall in the waits of b, c and d.
    for (int s = 1; s <= 3; ++s)
      clock.at(t0 + 1000 * s + 500, [&] { seen.push_back(photoOnScreen(form())); });
    form().menuAction(QStringLiteral("SlideMenu"))->trigger();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(photoOnScreen(form()), 4) << "the last photo stays";
  }
}

// Right shows the next photo at once. Left stops the show and leaves the photo then on screen in
// the view.
TEST_F(SlideshowWindow, ForwardKeySkipsTheWaitAnyOtherKeyStopsOnThePhotoOnScreen) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  startWith([](TSlideForm& d) {
    oneSecondOnce(d);
    d.Time5Btn->setChecked(true);
  });
  clock.at(3000, [&] { QTest::keyClick(&form(), Qt::Key_Right); });
  clock.at(4000, [&] { QTest::keyClick(&form(), Qt::Key_Left); });
  form().menuAction(QStringLiteral("MSlideMenu"))->trigger();
  // b at 1 s, c at once on the key at 3 s; d was made ahead and is dropped by the stop.
  EXPECT_EQ(clock.elapsed(), 4000u);
  EXPECT_EQ(session->list.position, 3);
  EXPECT_EQ(inView(), 2);
  expectRestored();
}

// With a 60-second interval from b.jpg, c is shown at 1 s. Closing the window at 1.5 s is refused,
// stops the show, and keeps c at position 3.
TEST_F(SlideshowWindow, ClosingTheWindowOrAClickOnTheViewStopsTheShowAndTheWindowStays) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(2));
  startWith([](TSlideForm& d) {
    oneSecondOnce(d);
    d.Time60Btn->setChecked(true);
  });
  // close() returns false because the close was refused while the show ran.
  clock.at(1500, [&] { EXPECT_FALSE(form().close()); });
  form().menuAction(QStringLiteral("SlideMenu"))->trigger();
  EXPECT_TRUE(form().isVisible());
  EXPECT_EQ(session->list.position, 3);
  expectRestored();

  // A click on the view in the first second of the second show stops it before any photo changes.
  clock.at(clock.elapsed() + 500, [&] { QTest::mouseClick(test::controlsOf(form()).ViewImg, Qt::LeftButton); });
  form().menuAction(QStringLiteral("SlideMenu"))->trigger();
  EXPECT_EQ(session->list.position, 3) << "stopped in the first second: c stays";
  EXPECT_EQ(inView(), 2);
  expectRestored();
}

// b.jpg is not a JPEG and d.jpg is deleted during the show. Both are shown as black, the show
// keeps its five one-second steps and ends on e, and no message is shown.
TEST_F(SlideshowWindow, PhotosThatFailToLoadOrVanishShowBlackAndTheShowEndsNormally) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  // The file's name stays in the list, but its content cannot be decoded.
  home.write("Pictures/b.jpg", std::string("not a photo"));
  startWith(oneSecondOnce);
  int midway = -2;
  clock.at(1500, [&] {
    midway = inView();
    fs::remove(home.path() / "Pictures/d.jpg");  // gone before its turn
  });
  form().menuAction(QStringLiteral("SlideMenu"))->trigger();
  EXPECT_EQ(midway, -1);
  EXPECT_EQ(clock.elapsed(), 5000u);
  EXPECT_EQ(inView(), 4);
  EXPECT_TRUE(prompter.shown.empty()) << "no message stops the show";
  expectRestored();
}

// F11 opens the full-screen window, which covers the screen and renders the photo at the screen's
// width. Keys and the wheel move through the list while the main view keeps a.jpg. Escape gives
// the view back at the main window's size, showing the photo at the current position.
TEST_F(SlideshowWindow, FullScreenStepsWithKeysAndWheelAndGivesTheViewBack) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  bool opened = false;
  windows->fullScreen().execWindow = [&](TFullGamenForm& w) {
    w.show();
    // The first picture is rendered after the window is shown, so the test waits up to two seconds
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return photoIn(w.picture()) == 0; }, 2000));
    opened = true;
    const QRect screen = form().screen()->geometry();
    EXPECT_EQ(w.geometry(), screen);
    EXPECT_EQ(w.picture().width(), screen.width());
    EXPECT_EQ(windows->photoView().viewSize().width, screen.width());

    // Z steps back and X steps forward.
    QTest::keyClick(&w, Qt::Key_Z);  // at the first photo: nothing
    EXPECT_EQ(session->list.position, 1);
    QTest::keyClick(&w, Qt::Key_X);
    EXPECT_EQ(session->list.position, 2);
    EXPECT_EQ(photoIn(w.picture()), 1);
    // A negative vertical angle delta, the wheel turned toward the user, steps forward like X.
    QWheelEvent towards(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.FullImg, &towards);
    EXPECT_EQ(session->list.position, 3);
    EXPECT_EQ(photoIn(w.picture()), 2);
    EXPECT_EQ(inView(), 0) << "the main view keeps its picture meanwhile";

    // A whole group a step in four-photo panorama mode, never past the end; one with Shift.
    session->panoramaMode = 3;
    QTest::keyClick(&w, Qt::Key_X);
    EXPECT_EQ(session->list.position, 5);
    QTest::keyClick(&w, Qt::Key_X);
    EXPECT_EQ(session->list.position, 5);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(session->list.position, 4);
    // Back to one photo: the view shows the photo at the position again.
    session->panoramaMode = 0;
    QTest::keyClick(&w, Qt::Key_X);
    EXPECT_EQ(session->list.position, 4);
    EXPECT_EQ(photoIn(w.picture()), 3);
    QTest::keyClick(&w, Qt::Key_Escape);
  };
  // The whole full-screen session runs inside this key press through execWindow.
  QTest::keyClick(&form(), Qt::Key_F11);
  EXPECT_TRUE(opened);
  // Closing must end the full-screen state and restore the view's width.
  EXPECT_FALSE(windows->photoView().fullScreenOpen());
  EXPECT_EQ(windows->photoView().viewSize().width, form().DisplayWidth());
  EXPECT_EQ(inView(), 3) << "closing shows the current photo in the main view";
}

// F9 pressed in the full-screen window opens the slideshow dialog as that window's child, with the
// start-in-full-screen button disabled there.
TEST_F(SlideshowWindow, F9InTheFullScreenOpensTheDialogAboveThatWindow) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  QWidget* parent = nullptr;
  QWindow* transientFor = nullptr;
  QWindow* fullWindow = nullptr;
  windows->fullScreen().execWindow = [&](TFullGamenForm& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return photoIn(w.picture()) == 0; }, 2000));
    fullWindow = w.windowHandle();
    runner().execDialog = [&](TSlideForm& d) {
      // The transient parent exists only once the dialog has a native window, so it is shown
      // briefly before it is read.
      d.show();  // what the window manager is told: the window it stays above
      parent = d.parentWidget();
      transientFor = d.windowHandle()->transientParent();
      EXPECT_FALSE(d.FullStartBtn->isEnabled());
      d.hide();
      return 0;
    };
    QTest::keyClick(&w, Qt::Key_F9);
    // Checked inside the full-screen session, while that window still exists.
    EXPECT_EQ(parent, &w);
    QTest::keyClick(&w, Qt::Key_Escape);
  };
  QTest::keyClick(&form(), Qt::Key_F11);
  ASSERT_NE(fullWindow, nullptr);
  // fullWindow and transientFor were both taken while the window was open, so only the pointers
  // are compared here.
  EXPECT_EQ(transientFor, fullWindow);
}

// Full-screen start opens the full-screen window with a ten-second interval. A click at 3 s stops
// the show, and the window then keeps b.jpg until Escape closes it.
TEST_F(SlideshowWindow, FullScreenStartRunsTheShowThereAndAClickStopsIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  startWith(
      [](TSlideForm& d) {
        oneSecondOnce(d);
        d.Time10Btn->setChecked(true);
      },
      true);
  int revealed = -2;
  bool opened = false;
  windows->fullScreen().execWindow = [&](TFullGamenForm& w) {
    opened = true;
    // The flag tells the window to run the show itself once it appears.
    EXPECT_TRUE(w.SlideshowInFullScreen);
    clock.at(3000, [&] {
      revealed = photoIn(w.picture());
      QTest::mouseClick(w.FullImg, Qt::LeftButton);
    });
    w.show();
    // The first paint starts the run; with the test's clock it ends at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform.screenSaverCalls.size() >= 2; }, 2000));
    EXPECT_EQ(photoIn(w.picture()), 1) << "the stop keeps the photo on screen";
    QTest::keyClick(&w, Qt::Key_Escape);
  };
  form().menuAction(QStringLiteral("SlideMenu"))->trigger();
  EXPECT_TRUE(opened);
  // The main view showed a: the full screen begins black and reveals the photo after it.
  EXPECT_EQ(revealed, 1);
  // The show stopped on b.jpg, so the list stays at position 2.
  EXPECT_EQ(session->list.position, 2);
  expectRestored();
}

}  // namespace
}  // namespace lumika
