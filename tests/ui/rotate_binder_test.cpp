/*
 * Drives the whole viewer on a temporary Pictures folder holding a 400x300 JPEG whose left half is
 * red and right half blue, and checks each turn by finding which side the red half lands on. Turns
 * come from keys, buttons and menu items. After each turn the shown view, the thumbnail strip and
 * the side file under the data folder are compared with expected values; the strip is redrawn on a
 * worker thread, so it is polled. The second test writes Exif Orientation blocks into the photos
 * and checks that the Exif menu item turns them, and that its state and an explicit turn back
 * outlast a new session on the same data folder.
 */
#include "ui/photo/rotate_binder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/thumbs/thumbnail_cache.h"
#include "support/main_window_controls.h"
#include "support/exif_fixture.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/app/viewer_windows.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/key_press.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The thresholds leave room for JPEG and scaling error around the 220 painted into each coloured
// channel, while still telling the two halves apart.
bool reddish(QColor c) { return c.red() > 150 && c.blue() < 100; }
bool bluish(QColor c) { return c.blue() > 150 && c.red() < 100; }

// Where the red half of the photo is, in a picture: its top, right, bottom or left.
enum class Side { kTop, kRight, kBottom, kLeft, kUnknown };
// Samples four points: a sixth of the height above and below the centre, and an eighth of the
// width left and right of it. For a 400x300 picture these are (200,100), (200,200), (150,150) and
// (250,150). With red on the left, both vertical samples sit at x = 200, the first blue column, so
// the top and bottom tests fail and the left test matches. Any picture without a clean red and
// blue pair, such as an empty or grey one, gives kUnknown.
Side redSide(const QImage& p) {
  const int w = p.width(), h = p.height();
  const QColor top = p.pixelColor(w / 2, h / 2 - h / 6), bottom = p.pixelColor(w / 2, h / 2 + h / 6);
  const QColor left = p.pixelColor(w / 2 - w / 8, h / 2), right = p.pixelColor(w / 2 + w / 8, h / 2);
  if (reddish(top) && bluish(bottom)) return Side::kTop;
  if (reddish(bottom) && bluish(top)) return Side::kBottom;
  if (reddish(left) && bluish(right)) return Side::kLeft;
  if (reddish(right) && bluish(left)) return Side::kRight;
  return Side::kUnknown;
}

// A JPEG with an Exif block whose Orientation is the given one.
std::string withOrientation(const std::string& jpeg, uint16_t orientation) {
  test::TiffWriter w(false);
  w.directory({{0x0112, 3, 1, orientation}});
  // The explicit length 6 is needed because the two trailing zero bytes of the Exif identifier
  // would otherwise end the literal.
  const std::string payload = std::string("Exif\0\0", 6) + w.bytes();
  // A JPEG segment length counts its own two bytes but not the marker, so a 300-byte payload gives
  // 302, written high byte first as 0x01, 0x2E.
  const size_t length = payload.size() + 2;
  const std::string app1 = {'\xFF', '\xE1', static_cast<char>(length >> 8),
                            static_cast<char>(length & 0xFF)};
  // The segment goes right after the two-byte start-of-image marker, ahead of everything makeJpeg
  // wrote.
  return jpeg.substr(0, 2) + app1 + payload + jpeg.substr(2);
}

class RotateBinderTest : public ::testing::Test {
 protected:
  RotateBinderTest() {
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
    // Red on the left, blue on the right.
    Bitmap picture(400, 300);
    picture.fill({0, 0, 220});
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 200; ++x) picture.setPixel(x, y, {220, 0, 0});
    // Quality 100 without chroma subsampling keeps the colours near their painted values right up
    // to the boundary at x = 200.
    jpeg = test::makeJpeg(picture, {.quality = 100, .subsample = false});
    home.write("Pictures/a.jpg", jpeg);
  }

  // Shows the main window and waits until its first folder is open and its first paint done.
  static void showFirstFolder(MainSession& session, TMainForm& form) {
    form.show();
    // Fails after 2000 ms without activation; since the helper returns void, callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so the test stops there too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
    QTest::qWait(20);
  }

  // The encoded photo, kept so the second test can rewrite a.jpg and b.jpg from it with Exif
  // blocks.
  std::string jpeg;

  // Handed to MainSession as its data folder; the side files and Lumika2-ext.dat are checked here.
  test::TempDir data;
  test::TempDir home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
};

TEST_F(RotateBinderTest, KeysAndButtonsTurnViewStripAndSideFile) {
  const fs::path sideFile = data.path() / "Thumbnail/01/Pictures/a_jpg.dat";
  MainSession session(platform, prompter, data.str());
  ViewerWindows windows(session, {});
  TMainForm& form = windows.mainForm();
  ASSERT_NO_FATAL_FAILURE(showFirstFolder(session, form));
  // Drops prompts raised during start-up, so only the button's own prompt is counted.
  prompter.shown.clear();

  // No photo yet: the button explains itself.
  test::controlsOf(form).TurnRightBtn->click();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[0], "このボタンは、現在表示されている写真を");
  prompter.shown.clear();

  ASSERT_TRUE(windows.photoView().ShowPhoto(1));
  const auto view = [&] { return form.viewPicture().view().copy(); };
  // The test reads a.jpg's thumbnail from slot 4 of the strip, and view() copies the image so each
  // check sees a snapshot.
  const auto thumb = [&] { return windows.strip().slotImage(4)->picture(); };
  (void)QTest::qWaitFor([&] { return redSide(thumb()) == Side::kLeft; }, 2000);
  ASSERT_EQ(redSide(view()), Side::kLeft);
  ASSERT_EQ(redSide(thumb()), Side::kLeft);

  struct Step {
    std::function<void()> act;
    Side side;
    int stored;  // the side file's rotation, -1 = none
  };
  // Traced from red on the left: key 2 turns it to the top, the right button to the right, key 1
  // back to the top. The left button then returns it to the stored pixels, which removes the side
  // file. A second left turn, starting from no turn, goes to the bottom and is stored as 255.
  const Step steps[] = {
      {[&] { test::pressKeyIn(&form, Qt::Key_2); }, Side::kTop, 1},
      {[&] { test::controlsOf(form).TurnRightBtn->click(); }, Side::kRight, 2},
      {[&] { test::pressKeyIn(&form, Qt::Key_1); }, Side::kTop, 1},
      {[&] { test::controlsOf(form).TurnLeftBtn->click(); }, Side::kLeft, -1},
      {[&] { test::controlsOf(form).TurnLeftBtn->click(); }, Side::kBottom, 255},
  };
  for (const Step& step : steps) {
    step.act();
    // The strip's thumbnail is made again on a worker thread.
    (void)QTest::qWaitFor([&] { return redSide(thumb()) == step.side; }, 2000);
    EXPECT_EQ(redSide(view()), step.side);
    EXPECT_EQ(redSide(thumb()), step.side);
    if (step.stored < 0)
      EXPECT_FALSE(fs::exists(sideFile));
    else
      EXPECT_EQ(readSideFileRotation(sideFile.string()), step.stored);
  }
  // None of the turns raised a prompt.
  EXPECT_TRUE(prompter.shown.empty());

  // Releasing all edits shows the stored pixels; the stored rotation stays for next time.
  form.menuAction(QStringLiteral("MAllKaijoMenu"))->trigger();
  EXPECT_EQ(redSide(view()), Side::kLeft);
  EXPECT_EQ(readSideFileRotation(sideFile.string()), 255);
  form.close();
}

TEST_F(RotateBinderTest, ExifItemTurnsCameraTurnedPhotosAndTurningBackIsKept) {
  // Orientation 6 on a.jpg and 8 on b.jpg, both over the same red-left pixels.
  home.write("Pictures/a.jpg", withOrientation(jpeg, 6));
  home.write("Pictures/b.jpg", withOrientation(jpeg, 8));
  const fs::path sideFile = data.path() / "Thumbnail/01/Pictures/a_jpg.dat";
  // Keeps the Exif item's state for the next session; after the item is switched on it must hold 1
  // and then 0, each on its own CRLF line.
  const fs::path extraFile = data.path() / "Lumika2-ext.dat";
  {
    MainSession session(platform, prompter, data.str());
    ViewerWindows windows(session, {});
    TMainForm& form = windows.mainForm();
    ASSERT_NO_FATAL_FAILURE(showFirstFolder(session, form));
    QAction* item = form.menuAction(QStringLiteral("ExifKaitenMenu"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    ASSERT_TRUE(windows.photoView().ShowPhoto(1));
    const auto view = [&] { return form.viewPicture().view().copy(); };
    const auto thumb = [&](int slot) { return windows.strip().slotImage(slot)->picture(); };
    // Off: the stored pixels, cached thumbnails included.
    (void)QTest::qWaitFor([&] { return redSide(thumb(5)) == Side::kLeft; }, 2000);
    EXPECT_EQ(redSide(view()), Side::kLeft);
    EXPECT_EQ(redSide(thumb(4)), Side::kLeft);
    EXPECT_EQ(redSide(thumb(5)), Side::kLeft);

    item->trigger();
    (void)QTest::qWaitFor([&] { return redSide(thumb(5)) == Side::kBottom; }, 2000);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(test::readFile(extraFile), "1\r\n0\r\n");  // the transfer option stays off
    EXPECT_EQ(redSide(view()), Side::kTop);       // 6: turned right
    EXPECT_EQ(redSide(thumb(4)), Side::kTop);
    EXPECT_EQ(redSide(thumb(5)), Side::kBottom);  // 8: turned left
    // Turning by Exif alone writes no side file.
    EXPECT_FALSE(fs::exists(sideFile));

    // Turned back to its stored pixels, the photo keeps "0".
    test::pressKeyIn(&form, Qt::Key_1);
    EXPECT_EQ(redSide(view()), Side::kLeft);
    // An explicit 0, unlike a missing file, records that this photo is to be shown unturned.
    EXPECT_EQ(readSideFileRotation(sideFile.string()), 0);
    form.close();
  }
  // The next run starts with the item on; the kept choice wins over the camera's.
  MainSession session(platform, prompter, data.str());
  ViewerWindows windows(session, {});
  ASSERT_NO_FATAL_FAILURE(showFirstFolder(session, windows.mainForm()));
  (void)QTest::qWaitFor(
      [&] { return redSide(windows.strip().slotImage(5)->picture()) == Side::kBottom; }, 2000);
  EXPECT_TRUE(windows.mainForm().menuAction(QStringLiteral("ExifKaitenMenu"))->isChecked());
  // a.jpg stays as stored because its side file's 0 wins over Exif 6, while b.jpg, with no side
  // file, still follows Exif 8.
  EXPECT_EQ(redSide(windows.strip().slotImage(4)->picture()), Side::kLeft);
  EXPECT_EQ(redSide(windows.strip().slotImage(5)->picture()), Side::kBottom);
  // Off again: every photo shows its stored pixels.
  windows.mainForm().menuAction(QStringLiteral("ExifKaitenMenu"))->trigger();
  (void)QTest::qWaitFor(
      [&] { return redSide(windows.strip().slotImage(5)->picture()) == Side::kLeft; }, 2000);
  EXPECT_EQ(redSide(windows.strip().slotImage(5)->picture()), Side::kLeft);
  windows.mainForm().close();
}

}  // namespace
}  // namespace lumika
