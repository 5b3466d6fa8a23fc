/*
 * Checks the input tables. mainKeyCommand and wideKeyCommand map a KeyPress and a direction
 * setting to a CommandId for the main and wide windows. keyDisposition decides whether a key
 * during a slideshow wait, a transition or a busy spell reaches those tables. explanationFor gives
 * the text shown when a command needs a photo. mainWheelCommands and wideWheelCommand turn wheel
 * turns into commands by the area under the pointer.
 */
#include "core/session/key_map.h"

#include <gtest/gtest.h>

#include <Qt>

namespace lumika {
namespace {

using C = CommandId;

// One table row: key code, Shift and Ctrl, the direction setting passed in, and the expected
// command.
struct Row {
  int key;
  bool shift, ctrl;
  int direction;
  C expected;
};

// The fourth field, which the keypad case sets to true, stays false here.
KeyPress press(int key, bool shift = false, bool ctrl = false) { return {key, shift, ctrl}; }

TEST(MainKeys, EveryRowOfTheKeyTable) {
  // Direction -1 reverses the arrow steps: plain Up becomes kPreviousPhoto and plain Left becomes
  // kStepBack. The other -1 rows show keys that keep their command under it.
  const Row rows[] = {
      {Qt::Key_X, false, false, 1, C::kNextPhoto},
      {Qt::Key_X, true, false, -1, C::kNextPhoto},
      {Qt::Key_Up, false, false, 1, C::kNextPhoto},
      {Qt::Key_Z, false, false, 1, C::kPreviousPhoto},
      {Qt::Key_Up, false, false, -1, C::kPreviousPhoto},
      {Qt::Key_M, false, false, 1, C::kWideModeToggle},
      {Qt::Key_A, false, false, 1, C::kPageBack},
      {Qt::Key_Left, true, false, 1, C::kPageBack},
      {Qt::Key_S, false, false, 1, C::kPageForward},
      {Qt::Key_Right, true, false, 1, C::kPageForward},
      {Qt::Key_E, false, false, 1, C::kPreviousFolder},
      {Qt::Key_Up, true, false, 1, C::kPreviousFolder},
      {Qt::Key_Up, false, true, -1, C::kPreviousFolder},
      {Qt::Key_D, false, false, 1, C::kNextFolder},
      {Qt::Key_D, true, false, 1, C::kNextFolder},
      {Qt::Key_Down, true, false, 1, C::kNextFolder},
      {Qt::Key_Down, false, true, 1, C::kNextFolder},
      {Qt::Key_D, false, true, 1, C::kAddToFavorites},
      {Qt::Key_D, true, true, 1, C::kAddToFavorites},
      {Qt::Key_F, false, false, 1, C::kStepBack},
      {Qt::Key_Left, false, false, -1, C::kStepBack},
      {Qt::Key_G, false, false, 1, C::kStepForward},
      {Qt::Key_Right, false, false, 1, C::kStepForward},
      {Qt::Key_Q, false, false, 1, C::kToFirst},
      {Qt::Key_Left, false, true, 1, C::kToFirst},
      {Qt::Key_Left, true, true, 1, C::kToFirst},  // Shift with Ctrl is not a page step
      {Qt::Key_W, false, false, 1, C::kToLast},
      {Qt::Key_Right, false, true, 1, C::kToLast},
      {Qt::Key_C, false, false, 1, C::kShowWideWindow},
      {Qt::Key_Down, false, false, 1, C::kShowWideWindow},
      {Qt::Key_1, false, false, 1, C::kRotateLeft},
      {Qt::Key_2, false, false, 1, C::kRotateRight},
      {Qt::Key_B, false, true, 1, C::kOpenFavorites},
      {Qt::Key_B, false, false, 1, C::kNone},
      {Qt::Key_N, false, false, 1, C::kLeaveZoom},
      {Qt::Key_Delete, false, false, 1, C::kDeletePhoto},
      {Qt::Key_F1, false, false, 1, C::kKeyboardHelp},
      {Qt::Key_F2, false, false, 1, C::kRenamePhoto},
      {Qt::Key_F5, false, false, 1, C::kRefreshThumbnail},
      {Qt::Key_F6, false, false, 1, C::kSaveAsDisplayed},
      {Qt::Key_F9, false, false, 1, C::kSlideshow},
      {Qt::Key_F11, false, false, 1, C::kFullScreen},
      {Qt::Key_F12, false, false, 1, C::kCycleEffect},
      {Qt::Key_Tab, false, false, 1, C::kNone},
      {Qt::Key_Return, false, false, 1, C::kNone},
  };
  for (const Row& r : rows)
    EXPECT_EQ(mainKeyCommand(press(r.key, r.shift, r.ctrl), r.direction), r.expected)
        << "key " << std::hex << r.key << " shift " << r.shift << " ctrl " << r.ctrl
        << " direction " << std::dec << r.direction;
  // The digits of the numeric keypad do not rotate.
  EXPECT_EQ(mainKeyCommand({Qt::Key_1, false, false, true}, 1), C::kNone);
}

TEST(WideKeys, TableOfTheWideWindow) {
  // The wide window has its own table. C, Escape and Down hide the window, Ctrl+D is a plain
  // folder step, and M and F12 do nothing.
  const Row rows[] = {
      {Qt::Key_X, false, false, 1, C::kNextPhoto},
      {Qt::Key_Up, false, false, 1, C::kNextPhoto},
      {Qt::Key_Up, false, false, -1, C::kPreviousPhoto},
      {Qt::Key_A, false, false, 1, C::kPageBack},
      {Qt::Key_Right, true, false, 1, C::kPageForward},
      {Qt::Key_Up, true, false, 1, C::kPreviousFolder},
      {Qt::Key_D, false, true, 1, C::kNextFolder},  // no favorites from the wide window
      {Qt::Key_Down, true, false, 1, C::kNextFolder},
      {Qt::Key_Left, false, false, 1, C::kStepBack},
      {Qt::Key_G, false, false, 1, C::kStepForward},
      {Qt::Key_Left, false, true, 1, C::kToFirst},
      {Qt::Key_W, false, false, 1, C::kToLast},
      {Qt::Key_C, false, false, 1, C::kHideWideWindow},
      {Qt::Key_Escape, false, false, 1, C::kHideWideWindow},
      {Qt::Key_Down, false, false, 1, C::kHideWideWindow},
      {Qt::Key_F1, false, false, 1, C::kKeyboardHelp},
      {Qt::Key_F5, false, false, 1, C::kRefreshThumbnail},
      {Qt::Key_M, false, false, 1, C::kNone},
      {Qt::Key_F12, false, false, 1, C::kNone},
  };
  for (const Row& r : rows)
    EXPECT_EQ(wideKeyCommand(press(r.key, r.shift, r.ctrl), r.direction), r.expected)
        << "key " << std::hex << r.key;
  // The photo and folder steps hide the wide window, while the page step and the jump to the last
  // photo do not.
  EXPECT_TRUE(wideCommandHides(C::kNextFolder));
  EXPECT_TRUE(wideCommandHides(C::kPreviousPhoto));
  EXPECT_FALSE(wideCommandHides(C::kPageForward));
  EXPECT_FALSE(wideCommandHides(C::kToLast));
}

TEST(MainKeys, SlideshowAndBusyStatesComeBeforeTheTable) {
  struct Case {
    int key, direction;
    bool transition, waiting, ready;
    KeyDisposition expected;
  } cases[] = {
      {Qt::Key_X, 1, false, true, true, KeyDisposition::kSkipWait},
      {Qt::Key_Right, 1, false, true, true, KeyDisposition::kSkipWait},
      {Qt::Key_Up, 1, false, true, true, KeyDisposition::kSkipWait},
      {Qt::Key_Left, 1, false, true, true, KeyDisposition::kStopSlideshow},
      {Qt::Key_Left, -1, false, true, true, KeyDisposition::kSkipWait},
      {Qt::Key_Z, -1, true, false, false, KeyDisposition::kIgnore},
      {Qt::Key_X, -1, true, false, false, KeyDisposition::kStopSlideshow},
      {Qt::Key_X, 1, false, false, false, KeyDisposition::kDrop},
      {Qt::Key_X, 1, false, false, true, KeyDisposition::kCommand},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyDisposition(press(c.key), {c.transition, c.waiting, c.ready, c.direction}),
              c.expected)
        << std::hex << c.key;
}

TEST(MainKeys, ExplanationsForCommandsThatNeedAPhoto) {
  // Every needsPhoto command listed has a key explanation, but kAddToFavorites has none. The
  // opening words change with the source, and the wide window's keys share the main window's text.
  const auto key = [](C c) { return explanationFor(c, CommandSource::kKey); };
  EXPECT_EQ(key(C::kRotateLeft), (MessageLines{"『１』キーは、現在表示されている写真を",
                                               "左回りに９０°回転させたいときに使います。"}));
  EXPECT_EQ(key(C::kFullScreen)->size(), 4u);
  EXPECT_EQ(key(C::kSaveAsDisplayed)->size(), 3u);
  for (C c : {C::kRotateLeft, C::kRotateRight, C::kLeaveZoom, C::kDeletePhoto, C::kRenamePhoto,
              C::kSaveAsDisplayed, C::kFullScreen, C::kCycleEffect}) {
    EXPECT_TRUE(commandRow(c).needsPhoto);
    EXPECT_TRUE(key(c).has_value());
  }
  EXPECT_TRUE(commandRow(C::kAddToFavorites).needsPhoto);
  EXPECT_FALSE(key(C::kAddToFavorites).has_value());
  EXPECT_FALSE(commandRow(C::kNextPhoto).needsPhoto);
  // A menu item and a button say what they are.
  EXPECT_EQ(explanationFor(C::kRotateRight, CommandSource::kMenu)->front(),
            "このメニューは、現在表示されている写真を");
  EXPECT_EQ(explanationFor(C::kRotateRight, CommandSource::kButton)->front(),
            "このボタンは、現在表示されている写真を");
  EXPECT_EQ(explanationFor(C::kRotateRight, CommandSource::kWideKey),
            explanationFor(C::kRotateRight, CommandSource::kKey));
}

TEST(Wheel, EachAreaUnderThePointerGivesItsCommand) {
  // A negative or zero delta steps forward and a positive one steps back, with the command chosen
  // by the area hit. A point in no area gives an empty list.
  const WheelAreas areas{{1, 1, 725, 69}, {5, 182, 203, 251}, {214, 72, 800, 600}};
  using V = std::vector<std::pair<WheelArea, C>>;
  EXPECT_EQ(mainWheelCommands(areas, 100, 30, -120), (V{{WheelArea::kThumbPnl, C::kStepForward}}));
  EXPECT_EQ(mainWheelCommands(areas, 100, 30, 120), (V{{WheelArea::kThumbPnl, C::kStepBack}}));
  EXPECT_EQ(mainWheelCommands(areas, 100, 200, 0), (V{{WheelArea::kSubFolderPnl, C::kNextFolder}}));
  EXPECT_EQ(mainWheelCommands(areas, 100, 200, 120),
            (V{{WheelArea::kSubFolderPnl, C::kPreviousFolder}}));
  EXPECT_EQ(mainWheelCommands(areas, 400, 300, -1), (V{{WheelArea::kViewImg, C::kNextPhoto}}));
  EXPECT_EQ(mainWheelCommands(areas, 400, 300, 1), (V{{WheelArea::kViewImg, C::kPreviousPhoto}}));
  EXPECT_TRUE(mainWheelCommands(areas, 100, 150, -120).empty());
  EXPECT_EQ(wideWheelCommand(true, -120), C::kPageForward);
  EXPECT_EQ(wideWheelCommand(false, 0), C::kStepForward);
  EXPECT_EQ(wideWheelCommand(true, 120), C::kPageBack);
  EXPECT_EQ(wideWheelCommand(false, 120), C::kStepBack);
}

}  // namespace

TEST(MainKeys, DigitRowKeysAreTheirDigitsWhateverShiftMakesOfThem) {
  // Codes 10 to 19 map to Key_1 through Key_0, and other codes give nothing. Shift+1 on the digit
  // row therefore still rotates left.
  EXPECT_EQ(digitRowKey(10), Qt::Key_1);  // Shift+1 arrives as "!"
  EXPECT_EQ(digitRowKey(11), Qt::Key_2);  // "@" or "\"" by the layout
  EXPECT_EQ(digitRowKey(19), Qt::Key_0);
  EXPECT_EQ(digitRowKey(9), std::nullopt);   // Esc
  EXPECT_EQ(digitRowKey(20), std::nullopt);  // "-"
  EXPECT_EQ(digitRowKey(87), std::nullopt);  // keypad 1
  EXPECT_EQ(mainKeyCommand({*digitRowKey(10), true, false, false}, 1), C::kRotateLeft);
}

}  // namespace lumika
