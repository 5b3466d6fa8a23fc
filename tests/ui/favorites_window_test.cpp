/*
 * Tests the favorites window (TOkiniForm), reached through the viewer fixture's windows. Each test
 * writes OkiniF.dat, Okini.dat and Okini2.dat into the data folder by hand. The photos are
 * one-colour JPEGs under home/Pictures, so a slot's thumbnail is identified by the colour at its
 * centre. open shows the window on a key, waits for the thumbnail loader and then processes
 * events, so slot pictures are painted before they are checked. The slot and selection helpers
 * count from 1, and keys are all sent to DummyBtn.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <filesystem>

#include "core/favorites/favorites_store.h"
#include "core/thumbs/cache_path.h"
#include "support/jpeg_fixture.h"
#include "support/viewer_fixture.h"
#include "ui/app/viewer_windows.h"
#include "ui/favorites/favorites_window_binder.h"
#include "ui/favorites/okini_form.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/shell/modal_driver.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// A line file of the store: CR LF; UTF-8 with the byte-order mark when a line is not ASCII.
std::string lines(const std::vector<std::string>& values) {
  // Each value gets CR LF. The mark is added once if any byte of any line is 0x80 or above:
  // {"a","b"} gives "a\r\nb\r\n", and a Japanese line makes the whole file start with EF BB BF. No
  // values give an empty string.
  std::string text;
  bool ascii = true;
  for (const std::string& v : values) {
    text += v + "\r\n";
    for (unsigned char c : v) ascii = ascii && c < 0x80;
  }
  return ascii ? text : "\xEF\xBB\xBF" + text;
}

std::string jpegOf(uint8_t r, uint8_t g, uint8_t b) {
  // A 160 by 120 picture of a single colour, so any part of its thumbnail has that colour.
  Bitmap picture(160, 120);
  picture.fill({r, g, b});
  return test::makeJpeg(picture);
}

// The main window with a favorites store written by hand into the data folder; the photos
// are below home/Pictures.
class FavoritesWindowTest : public test::ViewerFixture {
 protected:
  // If start fails fatally, SetUp stops there and the test body does not run.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }
  void TearDown() override {
    // windows may still be unset when start failed, so it is checked before the window is used; a
    // window left open is closed with done(0).
    if (windows && okini().isVisible()) okini().done(0);
  }

  TOkiniForm& okini() { return windows->favoritesWindow().window(); }

  std::string photo(const std::string& name, const std::string& jpeg) {
    return home.write("Pictures/" + name, jpeg).string();
  }
  // Favorites folders, and the favorites as (key, source) pairs.
  void writeStore(const std::vector<std::string>& folders,
                  const std::vector<std::pair<std::string, std::string>>& favorites) {
    std::vector<std::string> keys, sources;
    for (const auto& [key, source] : favorites) {
      keys.push_back(key);
      sources.push_back(source);
    }
    // All three files use the same line encoding as lines, so a test can compare them byte for
    // byte after the window rewrites them.
    data.write("OkiniF.dat", lines(folders));
    data.write("Okini.dat", lines(keys));
    data.write("Okini2.dat", lines(sources));
  }
  // n favorites p001.jpg.. at the root, all of one photo.
  void writeMany(int n, const std::string& source) {
    std::vector<std::pair<std::string, std::string>> favorites;
    // "p%03d.jpg" needs 9 bytes with the terminator for up to 999 favorites, which fits in 16.
    char name[16];
    for (int i = 1; i <= n; ++i) {
      std::snprintf(name, sizeof name, "p%03d.jpg", i);
      favorites.push_back({name, source});
    }
    writeStore({}, favorites);
  }
  // The display size of 6 columns and 8 rows: 47 slots.
  void useGrid47() { session->settings.displaySize = 2; }

  void open(const std::string& key = "") {
    okini().showOpen(key);
    // Without the wait, centre colours could be read before the thumbnails are drawn.
    okini().thumbnails().waitUntilIdle();
    QApplication::processEvents();
  }
  // k counts slots from 1, so slot(1) is OThumbImg[0].
  TImage* slot(int k) { return okini().OThumbImg[static_cast<size_t>(k - 1)]; }
  bool frameShown(int k) { return okini().OFrameImg[static_cast<size_t>(k - 1)]->isVisible(); }
  // The point (40, 20) lies inside the 80 by 60 thumbnail picture.
  QColor centre(int k) { return slot(k)->picture().pixelColor(40, 20); }
  // Positions come from the whole listing, counted from 1, not from the slots on screen; a
  // selection on another page still appears.
  std::vector<int> selected() {
    std::vector<int> s;
    for (int i = 1; i <= okini().count(); ++i)
      if (okini().listing()[static_cast<size_t>(i - 1)].selected) s.push_back(i);
    return s;
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(okini().DummyBtn, static_cast<Qt::Key>(k), m);
  }
  QTreeWidgetItem* node(const QString& text) {
    const auto found = okini().OFolderTree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // Returns null when no node has exactly this text, so callers assert before using it.
    return found.isEmpty() ? nullptr : found.first();
  }
  QPoint nodePoint(QTreeWidgetItem* item) {
    return okini().OFolderTree->visualItemRect(item).center();
  }
  std::vector<std::string> lastLines() {
    // Lines of the most recent message, or empty when nothing was shown.
    return prompter.shown.empty() ? std::vector<std::string>{} : prompter.shown.back().lines;
  }
};

TEST_F(FavoritesWindowTest, WindowTakesTheGridOfTheDisplaySize) {
  useGrid47();
  writeMany(3, photo("a.jpg", jpegOf(200, 30, 30)));
  open();
  TOkiniForm& w = okini();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("お気に入り"));
  EXPECT_EQ(w.slotCount(), 47);
  // With 6 columns and 8 rows the window is 6*85+214 = 724 by 8*65+10 = 530. The thumbnail panel
  // is 513 by 524, and the buttons below are placed from the panel's bottom-right corner.
  EXPECT_EQ(w.size(), QSize(6 * 85 + 214, 8 * 65 + 10));
  EXPECT_EQ(w.OkiniThumbPnl->width(), 6 * 85 + 3);
  EXPECT_EQ(w.OkiniThumbPnl->height(), 8 * 65 + 4);
  const int W = w.OkiniThumbPnl->width(), H = w.OkiniThumbPnl->height();
  EXPECT_EQ(w.MenuBtn->geometry(), QRect(W - 83, H - 45, 35, 20));
  EXPECT_EQ(w.TojiruBtn->geometry(), QRect(W - 83, H - 25, 35, 20));
  EXPECT_EQ(w.ThumbTopBtn->geometry(), QRect(W - 47, H - 57, 21, 18));
  EXPECT_EQ(w.ThumbEndBtn->geometry(), QRect(W - 26, H - 57, 21, 18));
  EXPECT_EQ(w.ThumbLeftBtn->geometry(), QRect(W - 47, H - 39, 21, 34));
  EXPECT_EQ(w.ThumbRightBtn->geometry(), QRect(W - 26, H - 39, 21, 34));
  EXPECT_EQ(w.FolderPnl->height(), w.height() - 31);
  EXPECT_EQ(w.OFolderTree->height(), w.FolderPnl->height() - 12);
  EXPECT_EQ(w.MakeBtn->y(), w.height() - 26);
  // Slot 8 is the second row's second; its frame two pixels up and left; slot 48 is hidden.
  EXPECT_EQ(slot(8)->geometry(), QRect(89, 69, 80, 60));
  EXPECT_EQ(w.OFrameImg[7]->geometry(), QRect(87, 67, 84, 64));
  EXPECT_FALSE(slot(48)->isVisible());
  // The frame's two-pixel orange border.
  EXPECT_EQ(w.OFrameImg[0]->picture().pixelColor(1, 1), QColor(255, 176, 0));
  // The thumbnails of the three favorites, the rest grey.
  EXPECT_GT(centre(1).red(), 150);
  EXPECT_LT(centre(1).green(), 80);
  // Slots with no favorite are filled plain grey.
  EXPECT_EQ(centre(4), QColor(128, 128, 128));
}

TEST_F(FavoritesWindowTest, PagingEndsWithOneEmptySlotAndClearsTheSelection) {
  useGrid47();
  writeMany(100, photo("a.jpg", jpegOf(30, 200, 30)));
  open();
  ASSERT_EQ(okini().count(), 100);
  QTest::mousePress(slot(3), Qt::RightButton);
  EXPECT_EQ(selected(), std::vector<int>{3});
  EXPECT_TRUE(frameShown(3));

  // S pages forward by 47, from 1 to 48, and clears the right-button selection made on the page
  // before.
  key(Qt::Key_S);
  EXPECT_EQ(okini().firstShown(), 48);
  EXPECT_TRUE(selected().empty());
  EXPECT_FALSE(frameShown(3));
  key(Qt::Key_S);
  // Another page would start at 95, but the start is clamped to 100-47+2 = 55. Slots 1 to 46 then
  // show entries 55 to 100, and slot 47 stays empty.
  EXPECT_EQ(okini().firstShown(), 55);  // not 95
  key(Qt::Key_S);
  EXPECT_EQ(okini().firstShown(), 55);
  okini().thumbnails().waitUntilIdle();
  QApplication::processEvents();
  EXPECT_NE(centre(46), QColor(128, 128, 128));  // entry 100
  EXPECT_EQ(centre(47), QColor(128, 128, 128));  // the empty last slot

  key(Qt::Key_Q);
  EXPECT_EQ(okini().firstShown(), 1);
  key(Qt::Key_W);
  EXPECT_EQ(okini().firstShown(), 55);
  // Left moves back one row of 6, from 55 to 49. Shift+Left moves back a page, from 49 to 2, and
  // Ctrl+Left goes to the first entry.
  key(Qt::Key_Left);  // a row back
  EXPECT_EQ(okini().firstShown(), 49);
  key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(okini().firstShown(), 2);
  key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(okini().firstShown(), 1);

  // The wheel over the thumbnails steps a row.
  auto wheel = [&](QWidget* over, int delta) {
    QWheelEvent event(QPointF(10, 10), over->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &event);
  };
  // A -120 wheel step moves forward one row (1 to 7), whether it arrives over a slot or over the
  // panel; +120 moves back.
  wheel(slot(5), -120);
  EXPECT_EQ(okini().firstShown(), 7);
  wheel(okini().OkiniThumbPnl, 120);
  EXPECT_EQ(okini().firstShown(), 1);
}

TEST_F(FavoritesWindowTest, OneFavoriteCannotBePaged) {
  useGrid47();
  writeMany(1, photo("a.jpg", jpegOf(30, 200, 30)));
  open();
  // With one favorite the clamped last start, 1-47+2, is below 1, so every paging key and button
  // leaves the start at 1.
  for (int k : {Qt::Key_S, Qt::Key_W, Qt::Key_G, Qt::Key_A, Qt::Key_Q}) {
    key(k);
    EXPECT_EQ(okini().firstShown(), 1);
  }
  QTest::mouseClick(okini().ThumbEndBtn, Qt::LeftButton);
  QTest::mouseClick(okini().ThumbRightBtn, Qt::LeftButton);
  EXPECT_EQ(okini().firstShown(), 1);
}

TEST_F(FavoritesWindowTest, PagingButtonsStepAPageAndRepeatWhileHeld) {
  useGrid47();
  writeMany(300, photo("a.jpg", jpegOf(30, 200, 30)));
  open();
  QElapsedTimer held;
  held.start();
  QTest::mousePress(okini().ThumbRightBtn, Qt::LeftButton);
  // The press steps one page at once, before any repetition.
  EXPECT_EQ(okini().firstShown(), 48);
  QTest::qWait(250);
  // The first repetition waits 400 ms (a machine too busy to look in time proves nothing).
  if (held.elapsed() < 380) {
    EXPECT_EQ(okini().firstShown(), 48);
  }
  // 142 is 48 plus two more pages of 47, so at least two repetitions must follow within two
  // seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return okini().firstShown() >= 142; }, 2000));
  QTest::mouseRelease(okini().ThumbRightBtn, Qt::LeftButton);
  const int stopped = okini().firstShown();
  QTest::qWait(250);
  // Once the button is released, no further steps come.
  EXPECT_EQ(okini().firstShown(), stopped);
  QTest::mouseClick(okini().ThumbTopBtn, Qt::LeftButton);
  EXPECT_EQ(okini().firstShown(), 1);
}

TEST_F(FavoritesWindowTest, RightButtonSelectsOnAFavoriteAndOpensTheMenuOnAnEmptySlot) {
  writeMany(2, photo("a.jpg", jpegOf(30, 200, 30)));
  open();
  QTest::mousePress(slot(2), Qt::RightButton);
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_FALSE(okini().OkiniPop->isVisible());
  // A right press toggles: a second press on a selected favorite deselects it and hides its frame.
  QTest::mousePress(slot(2), Qt::RightButton);  // a selected one is deselected
  EXPECT_TRUE(selected().empty());
  EXPECT_FALSE(frameShown(2));

  // With two favorites, slot 5 is empty; a right press there opens the popup menu and selects
  // nothing.
  QTest::mousePress(slot(5), Qt::RightButton);
  EXPECT_TRUE(okini().OkiniPop->isVisible());
  EXPECT_TRUE(selected().empty());
  QStringList texts;
  for (QAction* a : okini().OkiniPop->actions())
    if (!a->isSeparator()) texts << a->text();
  EXPECT_EQ(
      texts,
      (QStringList{"選択写真をお気に入りから外す ［Del］",
                   "選択写真のお気に入り写真名を変更 ［Ｆ2］", "選択写真のサムネイルを更新 ［Ｆ5］",
                   "全てのサムネイルを選択する [Ctrl+A]", "全ての選択を解除する", "キャンセル"}));
  okini().OkiniPop->hide();

  // The menu's select all, Ctrl+A twice, and clearing.
  okini().AllSelectMenu->trigger();
  EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
  // With everything selected, Ctrl+A clears the selection; pressed again it selects all.
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(selected().empty());
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
  okini().AllKaijoMenu->trigger();
  EXPECT_TRUE(selected().empty());
}

TEST_F(FavoritesWindowTest, MenuCommandsExplainWithoutASelectionAndKeysStayQuiet) {
  writeMany(2, photo("a.jpg", jpegOf(30, 200, 30)));
  open();
  // Without a selection these keys do nothing visible.
  for (int k : {Qt::Key_Delete, Qt::Key_F2, Qt::Key_F5}) key(k);
  // The streamed message is only evaluated when the expectation fails, that is when a message was
  // shown, so front() has a line to read.
  EXPECT_TRUE(prompter.shown.empty()) << lastLines().front();
  okini().DeleteMenu->trigger();
  EXPECT_EQ(lastLines(),
            (std::vector<std::string>{"お気に入りのサムネイルの上で「右クリック」すると",
                                      "その写真を選択することができます。",
                                      "その後、このメニューでお気に入りから外すことができます。"}));
  okini().RenameMenu->trigger();
  EXPECT_EQ(lastLines().size(), 4u);
  okini().ThumbnailMenu->trigger();
  EXPECT_EQ(lastLines().back(), "同じファイル名で画像を入れ替えた際等にお使いください。");
}

TEST_F(FavoritesWindowTest, RemovingAsksAndDropsTheFavoritesFromTheStore) {
  const std::string a = photo("a.jpg", jpegOf(30, 200, 30));
  writeStore({}, {{"x.jpg", a}, {"y.jpg", a}, {"z.jpg", a}});
  open();
  QTest::mousePress(slot(1), Qt::RightButton);
  // The prompter answers 2, refused here, so nothing is removed and slot 1 stays selected.
  prompter.answers = {2};  // no
  key(Qt::Key_Delete);
  EXPECT_EQ(lastLines(),
            (std::vector<std::string>{"選択した写真「x.jpg」", "をお気に入りから外します。"}));
  EXPECT_EQ(okini().count(), 3);

  // Slot 3 joins slot 1 in the selection, so the question counts two photos; answer 1 removes both
  // and leaves y.jpg.
  QTest::mousePress(slot(3), Qt::RightButton);
  prompter.answers = {1};
  key(Qt::Key_Delete);
  EXPECT_EQ(lastLines(), std::vector<std::string>{"選択した２枚の写真をお気に入りから外します。"});
  EXPECT_EQ(okini().count(), 1);
  EXPECT_EQ(okini().listing()[0].name, "y.jpg");
  EXPECT_EQ(test::readFile(data.path() / "Okini.dat"), "y.jpg\r\n");
  // The rewritten files are ASCII-only, so they have no byte-order mark, and the line of each
  // removed favorite is dropped from both files.
  EXPECT_EQ(test::readFile(data.path() / "Okini2.dat"), a + "\r\n");
}

TEST_F(FavoritesWindowTest, RenamingTheSelectedFavorites) {
  const std::string a = photo("a.jpg", jpegOf(30, 200, 30));
  writeStore({}, {{"x.jpg", a}, {"y.jpg", a}});
  open();
  std::vector<std::string> asked;
  // The asker is called once per selected favorite, in listing order. A nullopt leaves that
  // favorite's name as it is.
  okini().renameAsker = [&](const std::string& old) -> std::optional<std::string> {
    asked.push_back(old);
    if (old == "x.jpg") return std::string("w.jpg");
    return std::nullopt;  // cancelled
  };
  okini().AllSelectMenu->trigger();
  key(Qt::Key_F2);
  EXPECT_EQ(asked, (std::vector<std::string>{"x.jpg", "y.jpg"}));
  EXPECT_EQ(test::readFile(data.path() / "Okini.dat"), "w.jpg\r\ny.jpg\r\n");
  ASSERT_EQ(okini().count(), 2);
  EXPECT_EQ(okini().listing()[0].name, "w.jpg");
}

TEST_F(FavoritesWindowTest, DraggingOntoTheOwnFolderIsRefusedAndOntoAnotherMoves) {
  const std::string a = photo("a.jpg", jpegOf(30, 200, 30));
  writeStore({"trip", "work"}, {{"trip\\x.jpg", a}, {"trip\\y.jpg", a}});
  windows->favoritesSession().currentFolder = "trip";
  open();
  ASSERT_EQ(okini().count(), 2);
  QTreeWidgetItem* trip = node("trip");
  QTreeWidgetItem* work = node("work");
  ASSERT_TRUE(trip && work);
  QWidget* viewport = okini().OFolderTree->viewport();

  // A left press on a favorite starts a drag; releasing over a folder node ends it. Release points
  // are in viewport coordinates.
  QTest::mousePress(slot(1), Qt::LeftButton);
  EXPECT_TRUE(okini().dragging());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, nodePoint(trip));
  EXPECT_FALSE(okini().dragging());
  EXPECT_EQ(lastLines(), std::vector<std::string>{"移動元と移動先のフォルダが同じです。"});
  EXPECT_EQ(okini().count(), 2);

  QTest::mousePress(slot(1), Qt::LeftButton);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, nodePoint(work));
  EXPECT_EQ(okini().count(), 1);
  // Moving changes only the folder part of the key, and the line keeps its place in the file. The
  // window still shows "trip", which now has one favorite.
  EXPECT_EQ(test::readFile(data.path() / "Okini.dat"), "work\\x.jpg\r\ntrip\\y.jpg\r\n");
  EXPECT_TRUE(okini().isVisible());
}

TEST_F(FavoritesWindowTest, PressingOnOneThumbnailAndReleasingOnAnotherDoesNothing) {
  const std::string a = photo("a.jpg", jpegOf(30, 200, 30));
  writeStore({}, {{"x.jpg", a}, {"y.jpg", a}});
  open();
  const std::string before = test::readFile(data.path() / "Okini.dat");
  QTest::mousePress(slot(1), Qt::LeftButton);
  QTest::mouseRelease(slot(2), Qt::LeftButton);
  EXPECT_FALSE(okini().dragging());
  EXPECT_TRUE(okini().isVisible());
  EXPECT_TRUE(prompter.shown.empty()) << lastLines().front();
  EXPECT_EQ(test::readFile(data.path() / "Okini.dat"), before);
  EXPECT_TRUE(selected().empty());
}

TEST_F(FavoritesWindowTest, AKeyBeyondTheFirstPageIsShownSelectedInTheLastSlot) {
  useGrid47();
  writeMany(100, photo("a.jpg", jpegOf(30, 200, 30)));
  open("p060.jpg");
  // Entry 60 lies beyond the first 47, so the page starts where it falls in the last slot: 60-47+1
  // = 14.
  EXPECT_EQ(okini().firstShown(), 14);
  EXPECT_EQ(selected(), std::vector<int>{60});
  EXPECT_TRUE(frameShown(47));
  okini().done(0);
  open("p010.jpg");  // on the first page: the page starts at 1
  EXPECT_EQ(okini().firstShown(), 1);
  EXPECT_EQ(selected(), std::vector<int>{10});
}

TEST_F(FavoritesWindowTest, RefreshShowsAReplacedPhotoAtOnce) {
  const std::string a = photo("a.jpg", jpegOf(220, 20, 20));
  writeStore({}, {{"a.jpg", a}});
  open();
  EXPECT_GT(centre(1).red(), 150);
  // The thumbnail file keeps the old picture until it is refreshed.
  photo("a.jpg", jpegOf(20, 20, 220));
  okini().done(0);
  // Reopening reuses the stored thumbnail, so the red picture is still shown after the photo
  // turned blue.
  open();
  EXPECT_GT(centre(1).red(), 150);
  QTest::mousePress(slot(1), Qt::RightButton);
  // F5 on the selected favorite rebuilds its thumbnail from the current photo.
  key(Qt::Key_F5);
  okini().thumbnails().waitUntilIdle();
  QApplication::processEvents();
  EXPECT_GT(centre(1).blue(), 150);
  EXPECT_LT(centre(1).red(), 80);
}

TEST_F(FavoritesWindowTest, APrivateThumbnailIsNeverThatOfAnotherPhoto) {
  const std::string red = home.write("elsewhere/1/p.jpg", jpegOf(220, 20, 20)).string();
  const std::string blue = home.write("elsewhere/2/p.jpg", jpegOf(20, 20, 220)).string();
  writeStore({}, {{"p.jpg", red}});
  open();
  EXPECT_GT(centre(1).red(), 150);
  // This photo lies outside the configured folders, so its thumbnail is stored under Thumbnail/OK
  // and named from the favorite's name, p.jpg giving p_jpg.bmp.
  ASSERT_TRUE(fs::exists(data.path() / "Thumbnail" / "OK" / "p_jpg.bmp"));
  okini().done(0);
  // The name is used again for another photo (the first favorite was renamed away).
  writeStore({}, {{"q.jpg", red}, {"p.jpg", blue}});
  open();
  EXPECT_GT(centre(1).blue(), 150) << "p.jpg shows the thumbnail of the photo it was before";
  EXPECT_GT(centre(2).red(), 150);
  okini().done(0);
  // The photo itself is replaced by another.
  home.write("elsewhere/2/p.jpg", jpegOf(20, 220, 20));
  // Unlike the photo in the refresh test, which lies in a configured folder, this one's new
  // content appears on reopening without F5.
  open();
  EXPECT_GT(centre(1).green(), 150);
}

TEST_F(FavoritesWindowTest, APhotoOfAConfiguredFolderSharesTheStripsThumbnailFile) {
  ASSERT_EQ(session->settings.folder[0], pictures().string());
  const std::string inside = photo("a.jpg", jpegOf(220, 20, 20));
  const std::string outside = home.write("elsewhere/b.jpg", jpegOf(20, 20, 220)).string();
  writeStore({}, {{"a.jpg", inside}, {"b.jpg", outside}});
  open();
  const fs::path thumbs = data.path() / "Thumbnail";
  EXPECT_FALSE(fs::exists(thumbs / "OK" / "a_jpg.bmp"));
  EXPECT_TRUE(fs::exists(thumbs / "OK" / "b_jpg.bmp"));
  // A photo inside configured folder 1 uses the same cache file as the strip of that folder, so no
  // OK file is made for it.
  const std::string shared =
      cacheFilePath(thumbs.string(), 1, pictures().string(), pictures().string(), "a.jpg");
  EXPECT_TRUE(fs::exists(shared)) << shared;
}

TEST_F(FavoritesWindowTest, AMissingPhotoIsBlackAndItsClickSaysItIsNotFound) {
  writeStore({}, {{"gone.jpg", (pictures() / "gone.jpg").string()}});
  open();
  // A photo that cannot be found gets a black thumbnail and is marked missing in the listing.
  EXPECT_EQ(centre(1), QColor(0, 0, 0));
  EXPECT_TRUE(okini().listing()[0].missing);
  QTest::mousePress(slot(1), Qt::LeftButton);
  QTest::mouseRelease(slot(1), Qt::LeftButton);
  EXPECT_EQ(lastLines(), (std::vector<std::string>{"クリックした写真のファイル", "「gone.jpg」",
                                                   "が見つかりません。"}));
  EXPECT_TRUE(okini().isVisible());
}

TEST_F(FavoritesWindowTest, ClickingAFavoriteShowsItsPhotoInTheMainWindow) {
  const std::string b = photo("sub/b.jpg", jpegOf(30, 30, 200));
  writeStore({}, {{"b.jpg", b}});
  // OpenFavoritesWindow runs the window modally, so the click happens in the handler, after
  // activation and the thumbnail loading are awaited.
  test::onModalWindow([&](QWidget* window) {
    ASSERT_EQ(window, &okini());
    ASSERT_TRUE(QTest::qWaitFor([&] { return okini().activated(); }, 2000));
    okini().thumbnails().waitUntilIdle();
    QTest::mousePress(slot(1), Qt::LeftButton);
    QTest::mouseRelease(slot(1), Qt::LeftButton);
  });
  windows->favoritesWindow().OpenFavoritesWindow("");
  EXPECT_FALSE(okini().isVisible());
  // Clicking a favorite closes the window and shows its photo, and the main window's folder list
  // moves to the photo's folder.
  EXPECT_EQ(session->displayed.fileName, "b.jpg");
  EXPECT_EQ(session->list.currentFolder, (pictures() / "sub").string());
}

TEST_F(FavoritesWindowTest, CtrlBOpensTheWindowAndEscClosesIt) {
  writeMany(1, photo("a.jpg", jpegOf(30, 200, 30)));
  bool shown = false;
  test::onModalWindow([&](QWidget* window) {
    shown = window == &okini();
    ASSERT_TRUE(QTest::qWaitFor([&] { return okini().activated(); }, 2000));
    QTest::keyClick(okini().DummyBtn, Qt::Key_Escape);
  });
  // Ctrl+B on the main window opens the favorites window modally; Escape sent to its DummyBtn
  // closes it.
  QTest::keyClick(&form(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(okini().isVisible());
}

TEST_F(FavoritesWindowTest, TheAddButtonClosesWithTheAddRequestOnlyWithAPhotoShown) {
  writeMany(1, photo("a.jpg", jpegOf(30, 200, 30)));
  int added = 0;
  windows->favoritesWindow().addDisplayedSilently = [&] { ++added; };
  open();
  ASSERT_FALSE(session->displayed.shown());
  QTest::mouseClick(okini().OkiniAddBtn, Qt::LeftButton);
  // With no photo displayed, the add button shows a message and leaves the window open.
  EXPECT_EQ(lastLines().front(), "現在、写真が表示されていません。");
  EXPECT_TRUE(okini().isVisible());
  okini().done(0);

  session->tree.openPhotoPath((pictures() / "a.jpg").string());
  ASSERT_TRUE(session->displayed.shown());
  test::onModalWindow([&](QWidget*) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return okini().activated(); }, 2000));
    QTest::mouseClick(okini().OkiniAddBtn, Qt::LeftButton);
  });
  // With a photo shown, the add button closes the window, and addDisplayedSilently is called once,
  // after the window is gone.
  windows->favoritesWindow().OpenFavoritesWindow("");
  EXPECT_EQ(added, 1);
}

TEST_F(FavoritesWindowTest, NameTagShowsTheFavoritesNameOverTheSlot) {
  const std::string a = photo("a.jpg", jpegOf(30, 200, 30));
  writeStore({}, {{"夏の海.jpg", a}});
  open();
  // Pointing at the slot labels it; the move is not passed on to the panel behind it.
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), slot(1)->mapToGlobal(QPointF(40, 30)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The move is sent to the slot itself; the window then reports this slot as labelled.
  QApplication::sendEvent(slot(1), &move);
  EXPECT_EQ(okini().labelledSlot(), 1);
  EXPECT_EQ(okini().nameTag().name, "夏の海");
  EXPECT_EQ(okini().nameTag().extension, ".jpg");
  EXPECT_TRUE(okini().ONameImg->isVisible());
  // The tag is drawn into the slot's picture, so the pixel at (76, 50) takes the tag's colour
  // until the label is hidden.
  EXPECT_EQ(slot(1)->picture().pixelColor(76, 50), QColor(255, 255, 208));
  okini().hideNameLabel();
  EXPECT_FALSE(okini().ONameImg->isVisible());
  EXPECT_NE(slot(1)->picture().pixelColor(76, 50), QColor(255, 255, 208));
}

}  // namespace
}  // namespace lumika
