/*
 * Tests the thumbnail strip of the main window, its wide window and its keys with GoogleTest and
 * QtTest, plus the timestamp filter of InputFlush. The fixture builds the session, form, photo
 * view, strip, an optional folder panel and the key handler, in that order, over JPEG files
 * written to a temporary home folder. Thumbnails come from SolidThumbnails, which paints entry i
 * in the colour colourOf(i), so reading one pixel of a slot tells which entry it shows. Folder,
 * favorites, help and rotate commands are swapped for recorders, so tests check their order in
 * calls rather than their effects.
 */
#include "ui/thumbs/thumb_strip.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <filesystem>
#include <map>

#include "core/session/key_map.h"
#include "core/thumbs/strip_model.h"
#include "support/main_window_controls.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/library/folder_panel.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/shell/main_form.h"
#include "ui/shell/main_keys.h"
#include "ui/photo/photo_view.h"
#include "ui/thumbs/thumb_drag.h"
#include "ui/thumbs/wide_thumb_form.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Entry i's thumbnail is one colour that names it.
QColor colourOf(int entry) { return QColor(entry % 256, 40 + entry / 256, 200); }

// Hands out one-colour 80x60 bitmaps and counts the calls per index. Each call refills the same
// map node, and references to std::map values stay valid while other keys are inserted, so a
// returned bitmap never moves.
class SolidThumbnails : public ThumbnailSource {
 public:
  const Bitmap& thumbnail(int index) override {
    ++loads[index];
    Bitmap& b = pictures[index];
    b.resize(80, 60);
    const QColor c = colourOf(index);
    b.fill({static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue())});
    return b;
  }
  // Keyed by entry index; each bitmap is created on first request and reused after that.
  std::map<int, Bitmap> pictures;
  // Number of thumbnail() calls per entry index.
  std::map<int, int> loads;
};

// Colour of an empty slot. colourOf always has blue 200, so no entry can ever decode as grey.
const QColor kGrey(128, 128, 128);

class ThumbStripTest : public ::testing::Test {
 protected:
  // The Pictures folder must exist before the session starts, since it is configured as the
  // pictures folder and the desktop is the home root.
  ThumbStripTest() {
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
  }
  // Hides a wide window left open by a test before the members are destroyed.
  ~ThumbStripTest() override {
    if (strip && strip->wideForm().isVisible()) strip->wideForm().hide();
  }

  // n small photos p01.jpg, p02.jpg, ... in configured folder 1.
  void photos(int n) {
    // One JPEG is encoded once and written under every name, so all photos share the same bytes
    // and differ only in their names.
    const std::string jpeg = test::makeJpeg(test::testPicture(64, 48));
    for (int i = 1; i <= n; ++i) {
      char name[32];
      // %02d pads to two digits, so p01..p99 sort by name; 100 or more photos would get
      // three-digit names.
      std::snprintf(name, sizeof name, "Pictures/p%02d.jpg", i);
      home.write(name, jpeg);
    }
  }

  // direction is written to the settings after the objects exist, so it affects later rescans and
  // moves, not the first scan; the tests switch it by triggering the right-to-left menu.
  void start(int direction = 1) {
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    form = std::make_unique<TMainForm>(*session, std::string());
    view = std::make_unique<PhotoView>(*form, *session);
    strip = std::make_unique<ThumbStrip>(*form, *session, thumbs, *view);
    // The panel needs the form, so it is built after it and only when the test sets
    // withFolderPanel before start().
    if (withFolderPanel) {
      ownedPanel = std::make_unique<FolderPanel>(*form, *session, platform);
      panel = ownedPanel.get();
    }
    keys = std::make_unique<MainKeys>(*form, *session, *strip);
    session->settings.stripDirection = direction;
    session->settings.histogramMode = 0;
    // These commands are replaced by recorders so keys and wheel turns can be checked without
    // changing folders, opening help or rotating files.
    const std::pair<CommandId, const char*> recorded[] = {
        {CommandId::kPreviousFolder, "previousFolder"}, {CommandId::kNextFolder, "nextFolder"},
        {CommandId::kAddToFavorites, "addToFavorites"}, {CommandId::kKeyboardHelp, "help"},
        {CommandId::kRotateLeft, "rotateLeft"}};
    // The init-capture copies name, because C++17 lambdas cannot capture a structured binding
    // directly.
    for (auto [id, name] : recorded)
      form->commands().add(id, [this, name = name] { calls.push_back(name); });
    form->show();
    // ASSERT_ in a helper returns only from start(); the test body still runs after a failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->activatedOnce; }, 2000));
    QTest::qWait(20);  // the welcome of the first run
    // Drops the first-run prompt so that tests count only the prompts they cause.
    prompter.shown.clear();
    // The folder opens with no photo in the view; the photo in the frame is shown first.
    if (session->list.count() > 0) view->ShowPhoto(session->list.position);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // key() sends to the focused widget, so every test starts with the same target.
    test::controlsOf(*form).DummyBtn->setFocus();
  }

  int position() const { return session->list.position; }
  // The colour in the middle of a slot, above the extension box and below the name tag.
  QColor slotColour(int slot) const { return strip->slotImage(slot)->picture().pixelColor(40, 30); }
  // The entries that the slots 1..last show, 0 for grey.
  std::vector<int> shownEntries(int last) const {
    // Decoding reverses colourOf: (3, 40, 200) gives 3 + 256*0 = 3, and entry 300 is (44, 41,
    // 200), giving 44 + 256*1 = 300.
    std::vector<int> out;
    for (int s = 1; s <= last; ++s) {
      const QColor c = slotColour(s);
      out.push_back(c == kGrey ? 0 : c.red() + 256 * (c.green() - 40));
    }
    return out;
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // Falls back to the form when no widget has focus, so a key is never sent to null.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, static_cast<Qt::Key>(k), m);
  }
  // A mouse move with no button over a widget, delivered at once.
  void pointAt(QWidget* w, QPoint p) {
    // sendEvent delivers synchronously and does not move the real cursor, so the strip sees
    // exactly this position before the next line runs.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  // A move with the left button held, delivered at once.
  void dragAt(QWidget* w, QPoint p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  // What the platform does at the end of a drag over w at p: enter, move, drop. True when
  // the drop was taken.
  static bool dropOn(QWidget* w, QPoint p, const QMimeData* data) {
    // Each stage stops on refusal, as a platform drag does: a target that rejects the enter or the
    // move never sees the drop.
    QDragEnterEvent enter(p, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(p, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(p), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
  }
  std::string displayed() const { return session->displayed.fileName; }

  test::TempDir data;
  test::TempDir home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
  SolidThumbnails thumbs;
  std::unique_ptr<MainSession> session;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<PhotoView> view;
  std::unique_ptr<ThumbStrip> strip;
  std::unique_ptr<MainKeys> keys;
  bool withFolderPanel = false;
  std::unique_ptr<FolderPanel> ownedPanel;
  FolderPanel* panel = nullptr;
  std::vector<std::string> calls;
};

// With three photos at position 1 in direction 1, slot 4 holds the position, so slot s shows entry
// 1 + s - 4 and slots 4..6 show 1..3.
TEST_F(ThumbStripTest, SlotsShowTheNeighboursOfThePositionInBothDirections) {
  photos(3);
  start();
  EXPECT_EQ(shownEntries(8), (std::vector<int>{0, 0, 0, 1, 2, 3, 0, 0}));
  EXPECT_EQ(test::controlsOf(*form).SelImg->x(), 278);

  // Right to left: the list is scanned again and its last photo sits in the frame, slot 5.
  form->menuAction(QStringLiteral("NarabiRightMenu"))->trigger();
  EXPECT_EQ(position(), 3);
  EXPECT_EQ(test::controlsOf(*form).SelImg->x(), 363);
  EXPECT_EQ(shownEntries(8), (std::vector<int>{0, 0, 1, 2, 3, 0, 0, 0}));
}

TEST_F(ThumbStripTest, ClickingAThumbnailSelectsAndShowsIt) {
  photos(12);
  start();
  ASSERT_EQ(displayed(), "p01.jpg");
  // Slot 6 shows entry 1 + 6 - 4 = 3; after the click, entry 3 moves to slot 4, so slot 1 shows 0
  // (grey) and slot 8 shows 7.
  QTest::mouseClick(strip->slotImage(6), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(position(), 3);
  EXPECT_EQ(displayed(), "p03.jpg");
  EXPECT_EQ(shownEntries(8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // A press on one slot and a release over another selects nothing.
  QTest::mousePress(strip->slotImage(7), Qt::LeftButton, {}, QPoint(40, 30));
  // The release point is three slot widths (85 px each, as in the name tag geometry below) to the
  // left of slot 7, which is over slot 4.
  QTest::mouseRelease(strip->slotImage(7), Qt::LeftButton, {}, QPoint(40 - 85 * 3, 30));
  EXPECT_EQ(position(), 3);
  // An empty slot selects nothing either.
  QTest::mouseClick(strip->slotImage(1), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(position(), 3);
}

TEST_F(ThumbStripTest, ADraggedThumbnailCarriesItsEntryToTheFolderTree) {
  photos(12);
  fs::create_directories(home.path() / "Pictures/sub");
  withFolderPanel = true;
  start();
  std::vector<std::string> dropped;
  QObject::connect(panel, &FolderPanel::photoDroppedOnFolder,
                   [&](const std::string& photo, const std::string& folder) {
                     dropped.push_back(photo + " " + folder);
                   });
  int drags = 0;
  std::optional<ThumbDragItem> carried;
  QImage picture;
  // Replacing execDrag avoids the platform's blocking drag loop; the callback plays the drop onto
  // the "sub" folder item and returns the action the platform would report.
  strip->execDrag = [&](QDrag& drag) {
    ++drags;
    EXPECT_TRUE(strip->draggingThumbnail());
    carried = thumbDragItem(drag.mimeData());
    picture = drag.pixmap().toImage();
    QTreeWidget* tree = test::controlsOf(*form).FolderTree;
    QTreeWidgetItem* sub = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(sub->text(0), QStringLiteral("sub"));
    return dropOn(tree->viewport(), tree->visualItemRect(sub).center(), drag.mimeData())
               ? Qt::MoveAction
               : Qt::IgnoreAction;
  };
  QTest::mousePress(strip->slotImage(6), Qt::LeftButton, {}, QPoint(40, 30));
  // A 1 px move is below startDragDistance, so the press still counts as a click.
  dragAt(strip->slotImage(6), QPoint(41, 30));  // within the drag distance: still a click
  EXPECT_EQ(drags, 0);
  // A move of exactly startDragDistance starts the drag, which runs execDrag synchronously before
  // dragAt returns.
  dragAt(strip->slotImage(6), QPoint(40 + QApplication::startDragDistance(), 30));
  ASSERT_EQ(drags, 1);
  // The dragging flag is set only while execDrag runs.
  EXPECT_FALSE(strip->draggingThumbnail());
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried->entry, 3);
  EXPECT_EQ(carried->path, session->list.entryPath(3));
  EXPECT_EQ(picture.size(), QSize(80, 60));
  // The drag pixmap is the unscaled 80x60 thumbnail, so its middle shows entry 3's colour.
  EXPECT_EQ(picture.pixelColor(40, 30), colourOf(3));
  EXPECT_EQ(dropped, std::vector<std::string>{session->list.entryPath(3) + " " + home.str() +
                                              "/Pictures/sub"});
  // The release that ended the drag chooses nothing.
  QTest::mouseRelease(strip->slotImage(6), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(position(), 1);
  EXPECT_EQ(displayed(), "p01.jpg");

  // An empty slot starts no drag.
  QTest::mousePress(strip->slotImage(2), Qt::LeftButton, {}, QPoint(40, 30));
  dragAt(strip->slotImage(2), QPoint(70, 50));
  QTest::mouseRelease(strip->slotImage(2), Qt::LeftButton, {}, QPoint(70, 50));
  EXPECT_EQ(drags, 1);
}

TEST_F(ThumbStripTest, ADragDroppedBackOnItsSlotOrTheNameTagChoosesThePhoto) {
  photos(12);
  start();
  QImage picture;
  QWidget* dropTarget = nullptr;
  // Every case ends in this callback, which drops at (3, 3) of that case's target.
  strip->execDrag = [&](QDrag& drag) {
    picture = drag.pixmap().toImage();
    return dropOn(dropTarget, QPoint(3, 3), drag.mimeData()) ? Qt::MoveAction : Qt::IgnoreAction;
  };
  struct Case {
    const char* what;
    QWidget* pressOn;
    QWidget* dropOn;
    int position;
  };
  // Dropping on the slot the drag came from or on the name tag that stands for it chooses the
  // photo (position 3); any other target leaves position 1.
  const Case cases[] = {
      {"its own slot", strip->slotImage(6), strip->slotImage(6), 3},
      {"the name tag", strip->slotImage(6), test::controlsOf(*form).NameImg, 3},
      {"pressed on the tag, dropped on its slot", test::controlsOf(*form).NameImg, strip->slotImage(6), 3},
      {"another slot", strip->slotImage(6), strip->slotImage(7), 1},
      {"the strip", strip->slotImage(6), test::controlsOf(*form).ThumbPnl, 1},
      {"the view", strip->slotImage(6), test::controlsOf(*form).ViewImg, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from entry 1 at slot 4, so slot 6 always carries entry 3.
    strip->toFirst();
    ASSERT_EQ(position(), 1) << c.what;
    strip->showNameLabel(6);  // the tag stands for slot 6 and its box covers the thumbnail
    ASSERT_TRUE(test::controlsOf(*form).NameImg->isVisible());
    dropTarget = c.dropOn;
    picture = QImage();
    QTest::mousePress(c.pressOn, Qt::LeftButton, {}, QPoint(5, 5));
    // Moving straight down by startDragDistance starts the drag from (5, 5).
    dragAt(c.pressOn, QPoint(5, 5 + QApplication::startDragDistance()));
    QTest::mouseRelease(c.pressOn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(position(), c.position) << c.what;
    // The dragged picture is the thumbnail without the tag's extension box.
    EXPECT_EQ(picture.pixelColor(76, 56), colourOf(3)) << c.what;
  }
  EXPECT_EQ(displayed(), "p03.jpg");
}

TEST_F(ThumbStripTest, WideWindowSlotInDirectionMinusOneShowsExactlyThatPhoto) {
  photos(60);
  // With direction -1 and the right-to-left menu, the list runs the other way: position 60 is p01
  // and entry 16 is p45.
  start(-1);
  form->menuAction(QStringLiteral("NarabiRightMenu"))->trigger();
  ASSERT_EQ(position(), 60);
  key(Qt::Key_Q);  // to the first photo
  ASSERT_EQ(position(), 1);
  // A right press on the strip opens the wide window.
  QTest::mousePress(test::controlsOf(*form).ThumbPnl, Qt::RightButton, {}, QPoint(5, 66));
  ASSERT_TRUE(strip->wideVisible());
  // Slot 20 of the wide window shows entry 1 + 20 - 5.
  EXPECT_EQ(shownEntries(20).back(), 16);
  // Slot 47 shows 1 + 47 - 5 = 43, by the same rule as slot 20.
  EXPECT_EQ(slotColour(47), colourOf(43));
  // A press alone chooses in the wide window and closes it; no release is needed.
  QTest::mousePress(strip->slotImage(20), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_FALSE(strip->wideVisible());
  EXPECT_EQ(position(), 16);
  EXPECT_EQ(displayed(), session->list.entry(16).name);
  EXPECT_EQ(displayed(), "p45.jpg");  // right to left sorts the list the other way
  EXPECT_EQ(slotColour(5), colourOf(16));
}

TEST_F(ThumbStripTest, WideWindowButtonsStopWithTheLastPhotoInSlot46) {
  photos(60);
  start();
  strip->showWideWindow();
  TWideThumbForm& wide = strip->wideForm();
  // The window sits 20 px right of the strip's left edge, just below it.
  EXPECT_EQ(wide.size(), QSize(685, 330));
  EXPECT_EQ(wide.pos(), test::controlsOf(*form).ThumbPnl->mapToGlobal(QPoint(20, test::controlsOf(*form).ThumbPnl->height())));
  QTest::mouseClick(wide.ThumbRightBtn, Qt::LeftButton);
  // Slot 46 then shows 18 + 46 - 4 = 60, the last photo, and slot 47 is empty.
  EXPECT_EQ(position(), 18);  // 1 + 39, held at 60 - 42
  EXPECT_EQ(slotColour(46), colourOf(60));
  EXPECT_EQ(slotColour(47), kGrey);
  QTest::mouseClick(wide.ThumbRightBtn, Qt::LeftButton);
  EXPECT_EQ(position(), 18);
  QTest::mouseClick(wide.ThumbTopBtn, Qt::LeftButton);
  EXPECT_EQ(position(), 1);
  QTest::mouseClick(wide.ThumbEndBtn, Qt::LeftButton);
  EXPECT_EQ(position(), 18);
  // Its keys: one photo, a page, and Esc hides it.
  QTest::keyClick(&wide, Qt::Key_F);
  // F steps back one photo, from 18 to 17.
  EXPECT_EQ(position(), 17);
  QTest::keyClick(&wide, Qt::Key_Escape);
  EXPECT_FALSE(strip->wideVisible());
}

TEST_F(ThumbStripTest, HoldingTheRightButtonRepeatsUntilReleased) {
  photos(60);
  start();
  QTest::mousePress(test::controlsOf(*form).ThumbRightBtn, Qt::LeftButton);
  // A step is 8 photos: 1 + 8 = 9.
  EXPECT_EQ(position(), 9);  // the first step at once
  QTest::qWait(150);
  EXPECT_EQ(position(), 9);  // the next one after 400 ms
  // Reaching 33 from 9 takes three more steps of 8 within the 3000 ms limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return position() >= 33; }, 3000));
  QTest::mouseRelease(test::controlsOf(*form).ThumbRightBtn, Qt::LeftButton);
  const int released = position();
  // No step may come after the release, even from a timer already running.
  QTest::qWait(300);
  EXPECT_EQ(position(), released);

  // A single click steps once.
  QTest::mouseClick(test::controlsOf(*form).ThumbLeftBtn, Qt::LeftButton);
  // Left steps back by the same 8 photos.
  EXPECT_EQ(position(), released - 8);
  QTest::qWait(500);
  EXPECT_EQ(position(), released - 8);
}

TEST_F(ThumbStripTest, NameTagOfALumikaFile) {
  photos(1);
  // An .lmk file next to the photo, which the list counts as a second entry.
  home.write("Pictures/p01_jpg-002.lmk", "");
  start();
  ASSERT_EQ(session->list.count(), 2);
  // The two entries may sort either way, so the test finds the .lmk entry instead of assuming its
  // index.
  const int lmk = session->list.entry(1).name == "p01_jpg-002.lmk" ? 1 : 2;
  ASSERT_EQ(session->list.entry(lmk).name, "p01_jpg-002.lmk");
  // Slot 4 holds entry 1 in direction 1, so entry e is in slot e + 3.
  const int slot = lmk + 3;
  // Pointing at the strip first makes the move onto the slot a change of hovered slot.
  pointAt(test::controlsOf(*form).ThumbPnl, QPoint(12, 66));  // from somewhere else
  pointAt(strip->slotImage(slot), QPoint(40, 30));
  ASSERT_EQ(strip->labelledSlot(), slot);
  // For p01_jpg-002.lmk the tag shows "p01" as the name and "jpg-002.lmk" as the extension.
  EXPECT_EQ(strip->nameTag().name, "p01");
  EXPECT_EQ(strip->nameTag().extension, "jpg-002.lmk");
  EXPECT_EQ(strip->hoveredSlot(), slot);
  EXPECT_TRUE(test::controlsOf(*form).NameImg->isVisible());
  // For slot 4 (entry 1) the tag's x is 25 + 3*85 - 76 + 78 = 282.
  EXPECT_EQ(test::controlsOf(*form).NameImg->geometry(), QRect(25 + (slot - 1) * 85 - 76 + 78, 7, 76, 15));
  // The extension box in the slot's bottom right corner, over the saved band.
  const QImage& picture = strip->slotImage(slot)->picture();
  // The box is drawn into the slot's own image; (5, 50) further left stays in the thumbnail
  // colour.
  EXPECT_EQ(picture.pixelColor(76, 56), QColor(255, 255, 208));
  EXPECT_EQ(picture.pixelColor(5, 50), colourOf(lmk));

  // Moving to the empty strip takes the tag down and gives the band back.
  pointAt(test::controlsOf(*form).ThumbPnl, QPoint(14, 66));
  ASSERT_EQ(strip->labelledSlot(), 0);
  EXPECT_FALSE(test::controlsOf(*form).NameImg->isVisible());
  // The pixel under the box is back to the entry's colour once the tag is gone.
  EXPECT_EQ(strip->slotImage(slot)->picture().pixelColor(76, 56), colourOf(lmk));
}

TEST_F(ThumbStripTest, NameTagOfAPlainPhoto) {
  photos(3);
  start();
  strip->showNameLabel(6);
  EXPECT_EQ(strip->nameTag().name, "p03");
  // For a plain photo the extension keeps its dot: ".jpg".
  EXPECT_EQ(strip->nameTag().extension, ".jpg");
  // Slot 2 shows no entry with three photos, so labelledSlot() is 0.
  strip->showNameLabel(2);  // grey slot: no tag
  EXPECT_EQ(strip->labelledSlot(), 0);
}

TEST_F(ThumbStripTest, KeysReachTheirCommands) {
  photos(30);
  start();
  // G and Right step one photo; S and Shift+Left step 8; W and Ctrl+Left jump to the last and
  // first.
  key(Qt::Key_G);
  EXPECT_EQ(position(), 2);
  key(Qt::Key_Right);
  EXPECT_EQ(position(), 3);
  key(Qt::Key_S);
  EXPECT_EQ(position(), 11);
  key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(position(), 3);
  key(Qt::Key_W);
  EXPECT_EQ(position(), 30);
  key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(position(), 1);
  EXPECT_EQ(displayed(), "p01.jpg");

  // Up in direction 1 is the next photo.
  key(Qt::Key_Up);
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(displayed(), "p02.jpg");
  key(Qt::Key_Z);
  EXPECT_EQ(displayed(), "p01.jpg");
  // The strip moved away from the view: X first shows the photo in the frame.
  key(Qt::Key_G);
  key(Qt::Key_G);
  key(Qt::Key_X);
  EXPECT_EQ(position(), 3);
  EXPECT_EQ(displayed(), "p03.jpg");

  // The seven keys map one to one onto the recorded calls below, in order.
  key(Qt::Key_Up, Qt::ShiftModifier);
  key(Qt::Key_D);
  key(Qt::Key_D, Qt::ControlModifier);
  key(Qt::Key_Down, Qt::ControlModifier);
  key(Qt::Key_E);
  key(Qt::Key_F1);
  key(Qt::Key_1);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"previousFolder", "nextFolder", "addToFavorites",
                                      "nextFolder", "previousFolder", "help", "rotateLeft"}));
  // A photo is displayed, so none of these keys needs an explanation prompt.
  EXPECT_TRUE(prompter.shown.empty());

  const int effect = session->settings.colourEffect;
  key(Qt::Key_F12);
  // F12 cycles the colour effect, checked against nextEffect of the value before.
  EXPECT_EQ(session->settings.colourEffect, nextEffect(effect));
  const bool wide = view->wideMode();
  key(Qt::Key_M);
  EXPECT_EQ(view->wideMode(), !wide);

  // Down on the main form opens the wide window, and Down inside it closes it again.
  key(Qt::Key_Down);
  EXPECT_TRUE(strip->wideVisible());
  QTest::keyClick(&strip->wideForm(), Qt::Key_Down);
  EXPECT_FALSE(strip->wideVisible());
}

TEST_F(ThumbStripTest, UpInDirectionMinusOneIsThePreviousPhoto) {
  photos(5);
  start(-1);
  form->menuAction(QStringLiteral("NarabiRightMenu"))->trigger();
  ASSERT_EQ(position(), 5);
  // The last photo is shown first so that Up has a displayed photo to step from.
  view->ShowPhoto(5);
  key(Qt::Key_Up);
  EXPECT_EQ(position(), 4);
  EXPECT_EQ(displayed(), session->list.entry(4).name);
}

TEST_F(ThumbStripTest, KeysThatNeedAPhotoExplainThemselvesEveryTime) {
  // No photos are written, so nothing is displayed.
  start();
  ASSERT_FALSE(session->displayed.shown());
  key(Qt::Key_1);
  key(Qt::Key_1);
  // The explanation appears on each press, not only the first, and the recorded command is never
  // reached.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].lines, *explanationFor(CommandId::kRotateLeft, CommandSource::kKey));
  EXPECT_EQ(prompter.shown[1].lines, *explanationFor(CommandId::kRotateLeft, CommandSource::kKey));
  EXPECT_TRUE(calls.empty());
  key(Qt::Key_F12);
  EXPECT_EQ(prompter.shown.back().lines, *explanationFor(CommandId::kCycleEffect, CommandSource::kKey));
  key(Qt::Key_D, Qt::ControlModifier);  // the favorites say nothing
  // Ctrl+D adds neither a prompt nor a call, so the count stays at 3.
  EXPECT_EQ(prompter.shown.size(), 3u);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ThumbStripTest, TabAndArrowsNeverMoveTheFocus) {
  photos(3);
  start();
  // The tree, not DummyBtn, holds the focus before the keys.
  test::controlsOf(*form).FolderTree->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), test::controlsOf(*form).FolderTree);
  QTest::keyClick(test::controlsOf(*form).FolderTree, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), test::controlsOf(*form).FolderTree);
  QTest::keyClick(test::controlsOf(*form).FolderTree, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), test::controlsOf(*form).FolderTree);
  // An arrow is the strip's, not the tree's; the command leaves the focus on DummyBtn.
  QTreeWidgetItem* current = test::controlsOf(*form).FolderTree->currentItem();
  // Right is taken by the strip: the tree's current item stays put and position moves from 1 to 2.
  QTest::keyClick(test::controlsOf(*form).FolderTree, Qt::Key_Right);
  EXPECT_EQ(test::controlsOf(*form).FolderTree->currentItem(), current);
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(QApplication::focusWidget(), test::controlsOf(*form).DummyBtn);
}

TEST_F(ThumbStripTest, WheelAreas) {
  photos(20);
  start();
  // Sends a vertical wheel turn to the centre of w; -120 is one notch down.
  auto wheel = [&](QWidget* w, int delta) {
    const QPoint local(w->width() / 2, w->height() / 2);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  };
  // On the strip a notch moves the position without showing the photo; on the view it moves and
  // shows; on the folder tree it runs the folder commands.
  wheel(test::controlsOf(*form).ThumbPnl, -120);
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(displayed(), "p01.jpg");
  wheel(test::controlsOf(*form).ThumbPnl, 120);
  EXPECT_EQ(position(), 1);
  wheel(test::controlsOf(*form).ViewImg, -120);
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(displayed(), "p02.jpg");
  wheel(test::controlsOf(*form).ViewImg, 120);
  EXPECT_EQ(displayed(), "p01.jpg");
  wheel(test::controlsOf(*form).FolderTree, -120);
  wheel(test::controlsOf(*form).FolderTree, 120);
  EXPECT_EQ(calls, (std::vector<std::string>{"nextFolder", "previousFolder"}));
}

TEST_F(ThumbStripTest, NothingHappensWhileBusy) {
  photos(20);
  start();
  // With appReady false, keys, strip buttons and slot clicks all leave the position at 1.
  session->appReady = false;
  key(Qt::Key_G);
  QTest::mouseClick(test::controlsOf(*form).ThumbRightBtn, Qt::LeftButton);
  QTest::mouseClick(strip->slotImage(6), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(position(), 1);
  // Restored so the fixture tears down with the session ready.
  session->appReady = true;
}

// A widget that counts the input events that reach it.
class Counter : public QWidget {
 public:
  int keys = 0, mouse = 0;

 protected:
  // Counts before forwarding, so the counts include events the base class ignores.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++keys;
    if (e->type() == QEvent::MouseButtonPress) ++mouse;
    return QWidget::event(e);
  }
};

// Runs without the fixture; InputFlush is driven by an injected clock and by event timestamps.
TEST(InputFlushTest, InputMadeBeforeTheEndOfACommandIsDropped) {
  InputFlush flush;
  flush.setEnabled(true);
  // The test lines up event time 50000 with clock 1000, so clock 1300 matches event time 50300.
  qint64 now = 1000;
  flush.clock = [&] { return now; };
  Counter target;
  auto press = [&](ulong time) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    e.setTimestamp(time);
    QApplication::sendEvent(&target, &e);
  };
  auto click = [&](ulong time) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(time);
    QApplication::sendEvent(&target, &e);
  };
  press(50000);  // the command's key, made at 1000 on our clock
  now = 1300;    // the command took 300 ms
  flush.flush(InputFlush::kKeys);
  press(50100);  // pressed during the command
  press(50299);
  click(50200);  // the mouse was not flushed
  now = 1400;
  press(50350);  // after the command
  press(0);      // made by the program
  // The three keys that reach the target are 50000, 50350 and 0; 50100 and 50299 fall before clock
  // 1300 and are dropped.
  EXPECT_EQ(target.keys, 3);
  EXPECT_EQ(target.mouse, 1);
  now = 1500;
  // kAll flushes the mouse as well; event time 50450 falls before clock 1500, so that click is
  // dropped.
  flush.flush(InputFlush::kAll);
  click(50450);
  EXPECT_EQ(target.mouse, 1);
}

}  // namespace
}  // namespace lumika
