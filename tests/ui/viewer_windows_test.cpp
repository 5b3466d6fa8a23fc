#include "ui/app/viewer_windows.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/plugins/spi_errors.h"
#include "support/main_window_controls.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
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

// One message per problem: a thumbnail that cannot be made is told once in a run, in Japanese,
// naming the photo; the photo in the view is told by its load error alone.
TEST_F(ViewerWindowsTest, EachBrokenPhotoIsToldOnceInJapanese) {
  home.write("Pictures/a.jpg", "not a jpeg at all");
  home.write("Pictures/b_jpg.lmk", "x\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n");  // 8 lines
  solidPhoto("b.jpg", 40, 200, 40);
  home.write("Pictures/c.tif", std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2));
  fs::create_directories(home.path() / "Pictures/d.jpg");  // a folder with a photo's name
  run([&](MainSession& session, ViewerWindows& windows) {
    auto toldAbout = [&](const std::string& name) {
      int n = 0;
      for (const std::string& box : platform.errorBoxes)
        if (box.find("画像ファイル " + name + "\n") == 0) ++n;
      return n;
    };
    for (const char* name : {"a.jpg", "b_jpg.lmk", "c.tif"}) EXPECT_EQ(toldAbout(name), 1) << name;
    for (const std::string& box : platform.errorBoxes) {
      // Every line is Japanese but the plug-in host's own text.
      std::istringstream lines(box);
      std::string line;
      while (std::getline(lines, line))
        EXPECT_TRUE(line == EInvalidGraphic().what() ||
                    std::any_of(line.begin(), line.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << box;
    }
    // Not again after a new scan and redraws.
    const size_t told = platform.errorBoxes.size();
    session.scanCurrentFolder();
    windows.strip().redrawStrips(1, false);
    windows.thumbnails().waitUntilIdle();
    QTest::qWait(20);
    EXPECT_EQ(platform.errorBoxes.size(), told);

    // A new broken photo shown before its thumbnail is made: its load error alone.
    home.write("Pictures/e.jpg", "broken too");
    session.scanCurrentFolder();
    const int e = session.list.count() >= 1 ? [&] {
      for (int i = 1; i <= session.list.count(); ++i)
        if (session.list.entry(i).name == "e.jpg") return i;
      return 0;
    }() : 0;
    ASSERT_GT(e, 0);
    prompter.shown.clear();
    session.list.setPosition(e);
    windows.strip().redrawStrips(1, false);
    windows.photoView().ShowPhoto(e);
    windows.thumbnails().waitUntilIdle();
    QTest::qWait(20);
    EXPECT_EQ(prompter.shown.size(), 1u) << "the load error";
    EXPECT_EQ(toldAbout("e.jpg"), 0);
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

// A key comes before the thumbnails being made: from the key until the view has painted its
// photo no worker starts a thumbnail and none is applied; then the strip fills as before.
TEST_F(ViewerWindowsTest, AKeyHoldsTheThumbnailsUntilItsPhotoIsPainted) {
  const QColor colours[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
  const char* names[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
  for (int i = 0; i < 4; ++i)
    solidPhoto(names[i], static_cast<uint8_t>(colours[i].red()),
               static_cast<uint8_t>(colours[i].green()), static_cast<uint8_t>(colours[i].blue()));
  run([&](MainSession& session, ViewerWindows& windows) {
    ThumbnailCache& thumbnails = windows.thumbnails();
    windows.photoView().ShowPhoto(1);
    QTest::qWait(20);
    fs::remove_all(data.path() / "Thumbnail/01");
    session.scanCurrentFolder();
    windows.strip().redrawStrips(1, false);
    ASSERT_EQ(thumbnails.pendingCount(), 4);

    // Whether the thumbnails were held when the view painted after the key.
    std::vector<bool> heldAtPaint;
    struct PaintWatch : QObject {
      std::function<void()> painted;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted();
        return false;
      }
    } watch;
    watch.painted = [&] { heldAtPaint.push_back(thumbnails.heldForCommand()); };
    test::controlsOf(windows.mainForm()).ViewImg->installEventFilter(&watch);
    QTest::keyClick(&windows.mainForm(), Qt::Key_X);
    EXPECT_EQ(session.displayed.fileName, "b.jpg");
    EXPECT_TRUE(thumbnails.heldForCommand());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thumbnails.heldForCommand(); }, 2000));
    test::controlsOf(windows.mainForm()).ViewImg->removeEventFilter(&watch);
    ASSERT_FALSE(heldAtPaint.empty());
    EXPECT_TRUE(heldAtPaint.front()) << "the hold ended before the view was painted";

    thumbnails.waitUntilIdle();
    EXPECT_EQ(thumbnails.pendingCount(), 0);
    // The strip moved one on: entry e sits in slot 3 + e - 1 (slot 4 is the selection).
    for (int e = 1; e <= 4; ++e) {
      const QColor shown = windows.strip().slotImage(2 + e)->picture().pixelColor(40, 30);
      const QColor& want = colours[e - 1];
      EXPECT_LT(std::abs(shown.red() - want.red()) + std::abs(shown.green() - want.green()) +
                    std::abs(shown.blue() - want.blue()),
                30)
          << names[e - 1];
    }
  });
}

}  // namespace
}  // namespace lumika

namespace lumika {
namespace {

// The command table's joins: every menu item a row names exists once the menus are built, and
// every command has its handler once the windows are built (a typo in either would otherwise
// leave a menu item or a key doing nothing without a word).
TEST_F(ViewerWindowsTest, EveryCommandOfTheTableHasItsMenuItemsAndItsHandler) {
  run([](MainSession&, ViewerWindows& windows) {
    TMainForm& form = windows.mainForm();
    for (const CommandRow& row : kCommandTable) {
      if (row.id == CommandId::kNone) continue;
      const int id = static_cast<int>(row.id);
      for (const char* name : row.menuItems) {
        if (!name) continue;
        EXPECT_NE(form.menuAction(QString::fromLatin1(name)), nullptr) << id << " " << name;
      }
      EXPECT_TRUE(form.commands().bound(row.id)) << "command " << id << " has no handler";
    }
  });
}

}  // namespace
}  // namespace lumika
