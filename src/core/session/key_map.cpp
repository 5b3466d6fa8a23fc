/*
 * Turns key presses and wheel turns into commands for the main window and the wide thumbnail
 * window. mainKeyCommand is the base table; wideKeyCommand handles its own keys first and then
 * filters that table. keyDisposition decides whether the table applies at all, given the slideshow
 * and busy state. Wheel turns map per area through wheelCommand, and mainWheelCommands collects
 * one command for each area under the pointer. The strip direction (-1, or anything else for 1)
 * flips which keys count as forward.
 */
#include "core/session/key_map.h"

#include <Qt>

namespace lumika {

namespace {

bool noModifier(const KeyPress& p) { return !p.shift && !p.ctrl; }
bool is(const KeyPress& p, Qt::Key key) { return p.key == key; }

}  // namespace

CommandId mainKeyCommand(const KeyPress& p, int direction) {
  const bool up = is(p, Qt::Key_Up), down = is(p, Qt::Key_Down);
  const bool left = is(p, Qt::Key_Left), right = is(p, Qt::Key_Right);
  // Rows are tested in order and the first match wins, so a letter key matches its row whatever
  // modifiers are held. Up without modifiers follows the strip: direction -1 makes it the previous
  // photo, any other value the next.
  if (is(p, Qt::Key_X) || (up && noModifier(p) && direction != -1)) return CommandId::kNextPhoto;
  if (is(p, Qt::Key_Z) || (up && noModifier(p) && direction == -1))
    return CommandId::kPreviousPhoto;
  if (is(p, Qt::Key_M)) return CommandId::kWideModeToggle;
  if (is(p, Qt::Key_A) || (left && p.shift && !p.ctrl)) return CommandId::kPageBack;
  if (is(p, Qt::Key_S) || (right && p.shift && !p.ctrl)) return CommandId::kPageForward;
  if (is(p, Qt::Key_E) || (up && (p.shift || p.ctrl))) return CommandId::kPreviousFolder;
  // D without Ctrl is the next folder; Ctrl+D falls through to the favorites row below.
  if ((is(p, Qt::Key_D) && !p.ctrl) || (down && (p.shift || p.ctrl)))
    return CommandId::kNextFolder;
  if (is(p, Qt::Key_D) && p.ctrl) return CommandId::kAddToFavorites;
  if (is(p, Qt::Key_F) || (left && noModifier(p))) return CommandId::kStepBack;
  if (is(p, Qt::Key_G) || (right && noModifier(p))) return CommandId::kStepForward;
  if (is(p, Qt::Key_Q) || (left && p.ctrl)) return CommandId::kToFirst;
  if (is(p, Qt::Key_W) || (right && p.ctrl)) return CommandId::kToLast;
  if (is(p, Qt::Key_C) || (down && noModifier(p))) return CommandId::kShowWideWindow;
  // Only the top-row digits rotate; keypad 1 and 2 give no command.
  if (is(p, Qt::Key_1) && !p.keypad) return CommandId::kRotateLeft;
  if (is(p, Qt::Key_2) && !p.keypad) return CommandId::kRotateRight;
  if (is(p, Qt::Key_B) && p.ctrl) return CommandId::kOpenFavorites;
  if (is(p, Qt::Key_N)) return CommandId::kLeaveZoom;
  if (is(p, Qt::Key_Delete)) return CommandId::kDeletePhoto;
  if (is(p, Qt::Key_F1)) return CommandId::kKeyboardHelp;
  if (is(p, Qt::Key_F2)) return CommandId::kRenamePhoto;
  if (is(p, Qt::Key_F5)) return CommandId::kRefreshThumbnail;
  if (is(p, Qt::Key_F6)) return CommandId::kSaveAsDisplayed;
  if (is(p, Qt::Key_F9)) return CommandId::kSlideshow;
  if (is(p, Qt::Key_F11)) return CommandId::kFullScreen;
  if (is(p, Qt::Key_F12)) return CommandId::kCycleEffect;
  return CommandId::kNone;
}

CommandId wideKeyCommand(const KeyPress& p, int direction) {
  // Checked before the shared table because there C and plain Down show the wide window; here they
  // hide it, as Esc does.
  if (is(p, Qt::Key_C) || is(p, Qt::Key_Escape) || (is(p, Qt::Key_Down) && noModifier(p)))
    return CommandId::kHideWideWindow;
  // D with any modifier, Ctrl included, is the next folder here, so Ctrl+D never reaches the
  // favorites command.
  if (is(p, Qt::Key_D)) return CommandId::kNextFolder;
  // Only the listed commands pass through; anything else the main table yields, such as rotation
  // or the slideshow, becomes kNone.
  switch (const CommandId c = mainKeyCommand(p, direction)) {
    case CommandId::kNextPhoto:
    case CommandId::kPreviousPhoto:
    case CommandId::kPageBack:
    case CommandId::kPageForward:
    case CommandId::kPreviousFolder:
    case CommandId::kNextFolder:
    case CommandId::kStepBack:
    case CommandId::kStepForward:
    case CommandId::kToFirst:
    case CommandId::kToLast:
    case CommandId::kKeyboardHelp:
    case CommandId::kRefreshThumbnail:
      return c;
    default:
      return CommandId::kNone;
  }
}

std::optional<int> digitRowKey(unsigned code) {
  if (code < 10 || code > 19) return std::nullopt;
  // Code 19 is the 0 key, last in the row; codes 10..18 map in order from Key_1, so code 12 gives
  // Key_3.
  return code == 19 ? Qt::Key_0 : Qt::Key_1 + static_cast<int>(code - 10);
}

bool wideCommandHides(CommandId c) {
  return c == CommandId::kNextPhoto || c == CommandId::kPreviousPhoto ||
         c == CommandId::kPreviousFolder || c == CommandId::kNextFolder ||
         c == CommandId::kHideWideWindow;
}

bool isForwardKey(int key, int direction) {
  // Up is forward in both directions; Z and Left are forward only for direction -1, and X and
  // Right for any other value.
  if (key == Qt::Key_Up) return true;
  if (direction == -1) return key == Qt::Key_Z || key == Qt::Key_Left;
  return key == Qt::Key_X || key == Qt::Key_Right;
}

KeyDisposition keyDisposition(const KeyPress& press, const KeyState& state) {
  const bool forward = isForwardKey(press.key, state.stripDirection);
  // The slideshow checks come before appReady, so a key still stops or advances a slideshow while
  // the program is busy.
  if (state.slideInTransition)
    return forward ? KeyDisposition::kIgnore : KeyDisposition::kStopSlideshow;
  if (state.slideWaiting)
    return forward ? KeyDisposition::kSkipWait : KeyDisposition::kStopSlideshow;
  if (!state.appReady) return KeyDisposition::kDrop;
  return KeyDisposition::kCommand;
}

CommandId wheelCommand(WheelArea area, int delta) {
  // A zero delta counts as a turn towards the user.
  const bool towardsUser = delta <= 0;
  switch (area) {
    case WheelArea::kThumbPnl:
      return towardsUser ? CommandId::kStepForward : CommandId::kStepBack;
    case WheelArea::kSubFolderPnl:
      return towardsUser ? CommandId::kNextFolder : CommandId::kPreviousFolder;
    case WheelArea::kViewImg:
      return towardsUser ? CommandId::kNextPhoto : CommandId::kPreviousPhoto;
  }
  return CommandId::kNone;
}

std::vector<std::pair<WheelArea, CommandId>> mainWheelCommands(const WheelAreas& areas, int x,
                                                                int y, int delta) {
  std::vector<std::pair<WheelArea, CommandId>> out;
  // Areas are tested in this fixed order and none excludes another, so overlapping areas yield
  // several commands in that order; a point outside all of them gives an empty vector.
  const std::pair<WheelArea, const AreaRect*> tested[] = {
      {WheelArea::kThumbPnl, &areas.thumbPnl},
      {WheelArea::kSubFolderPnl, &areas.subFolderPnl},
      {WheelArea::kViewImg, &areas.viewImg}};
  for (const auto& [area, rect] : tested)
    if (rect->contains(x, y)) out.emplace_back(area, wheelCommand(area, delta));
  return out;
}

CommandId wideWheelCommand(bool overWidePanel, int delta) {
  // A zero or negative delta moves forward: a page over the panel, one step over the strip band.
  if (delta <= 0) return overWidePanel ? CommandId::kPageForward : CommandId::kStepForward;
  return overWidePanel ? CommandId::kPageBack : CommandId::kStepBack;
}

}  // namespace lumika
