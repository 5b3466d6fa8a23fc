#include "ui/app/viewer_windows.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/shell/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/shell/photo_view.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The whole viewer as the program builds it, over photo folders of the test.
class ViewerWindowsTest : public ::testing::Test {
 protected:
  ViewerWindowsTest() {
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
  }

  void run(const std::function<void(MainSession&, ViewerWindows&)>& check) {
    MainSession session(platform, prompter, data.str());
    ViewerWindows windows(session, {});
    windows.mainForm().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
    QTest::qWait(20);
    windows.thumbnails().waitUntilIdle();  // the workers' thumbnails are in the strip
    check(session, windows);
    windows.mainForm().close();
  }

  // A solid photo, so that its thumbnail has one known colour.
  void solidPhoto(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
    Bitmap picture(400, 300);
    picture.fill({r, g, b});
    home.write("Pictures/" + name, test::makeJpeg(picture, {.quality = 100, .subsample = false}));
  }

  test::TempDir data;
  test::TempDir home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
};

TEST_F(ViewerWindowsTest, StripShowsThumbnailsFromTheCacheAndAClickShowsThePhoto) {
  solidPhoto("a.jpg", 200, 40, 40);
  solidPhoto("b.jpg", 40, 40, 200);
  const fs::path cacheFile = data.path() / "Thumbnail/01/Pictures/a_jpg.bmp";
  run([&](MainSession& session, ViewerWindows& windows) {
    // Folder 1 opens with nothing in the view and its photos in the strip.
    EXPECT_FALSE(session.displayed.shown());
    const QColor first = windows.strip().slotImage(4)->picture().pixelColor(40, 30);
    EXPECT_GT(first.red(), 150);
    EXPECT_LT(first.blue(), 90);
    EXPECT_TRUE(fs::exists(cacheFile));
    QTest::mouseClick(windows.strip().slotImage(5), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(session.displayed.fileName, "b.jpg");
    EXPECT_EQ(session.list.position, 2);
  });
  // The next start reads the cached thumbnail: a changed cache file shows as it is.
  QImage cached(QString::fromStdString(cacheFile.string()));
  cached.fill(QColor(0, 255, 0));
  ASSERT_TRUE(cached.save(QString::fromStdString(cacheFile.string()), "BMP"));
  run([&](MainSession&, ViewerWindows& windows) {
    EXPECT_EQ(windows.strip().slotImage(4)->picture().pixelColor(40, 30), QColor(0, 255, 0));
  });
}

TEST_F(ViewerWindowsTest, AnUnreadablePhotoGetsABlackThumbnail) {
  home.write("Pictures/broken.jpg", "not a jpeg at all");
  run([&](MainSession& session, ViewerWindows& windows) {
    EXPECT_EQ(windows.strip().slotImage(4)->picture().pixelColor(40, 30), QColor(0, 0, 0));
    EXPECT_TRUE(session.list.entry(1).unreadable);
    // The decoder's error went to the desktop's error box once, not on every redraw.
    EXPECT_EQ(platform.errorBoxes.size(), 1u);
    windows.strip().redrawStrips(1, false);
    EXPECT_EQ(platform.errorBoxes.size(), 1u);
  });
}

// Thumbnails are made on worker threads: a slot stays grey until its thumbnail comes, and
// is painted then without a redraw of the strip.
TEST_F(ViewerWindowsTest, ASlotStaysGreyUntilItsThumbnailIsMade) {
  solidPhoto("a.jpg", 200, 40, 40);
  solidPhoto("b.jpg", 40, 40, 200);
  run([&](MainSession& session, ViewerWindows& windows) {
    fs::remove_all(data.path() / "Thumbnail/01");
    session.scanCurrentFolder();
    windows.strip().redrawStrips(1, false);
    EXPECT_EQ(windows.strip().slotImage(4)->picture().pixelColor(40, 30), QColor(128, 128, 128));
    EXPECT_EQ(windows.thumbnails().pendingCount(), 2);
    windows.thumbnails().waitUntilIdle();
    EXPECT_GT(windows.strip().slotImage(4)->picture().pixelColor(40, 30).red(), 150);
    EXPECT_GT(windows.strip().slotImage(5)->picture().pixelColor(40, 30).blue(), 150);
    EXPECT_TRUE(fs::exists(data.path() / "Thumbnail/01/Pictures/b_jpg.bmp"));
  });
}

}  // namespace
}  // namespace lumika
