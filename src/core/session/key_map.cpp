#include "core/session/key_map.h"

#include <Qt>

namespace lumika {

namespace {

bool noModifier(const KeyPress& p) { return !p.shift && !p.ctrl; }
bool is(const KeyPress& p, Qt::Key key) { return p.key == key; }

}  // namespace

KeyCommand mainKeyCommand(const KeyPress& p, int direction) {
  const bool up = is(p, Qt::Key_Up), down = is(p, Qt::Key_Down);
  const bool left = is(p, Qt::Key_Left), right = is(p, Qt::Key_Right);
  if (is(p, Qt::Key_X) || (up && noModifier(p) && direction != -1)) return KeyCommand::kNextPhoto;
  if (is(p, Qt::Key_Z) || (up && noModifier(p) && direction == -1))
    return KeyCommand::kPreviousPhoto;
  if (is(p, Qt::Key_M)) return KeyCommand::kWideModeToggle;
  if (is(p, Qt::Key_A) || (left && p.shift && !p.ctrl)) return KeyCommand::kPageBack;
  if (is(p, Qt::Key_S) || (right && p.shift && !p.ctrl)) return KeyCommand::kPageForward;
  if (is(p, Qt::Key_E) || (up && (p.shift || p.ctrl))) return KeyCommand::kPreviousFolder;
  if ((is(p, Qt::Key_D) && !p.ctrl) || (down && (p.shift || p.ctrl)))
    return KeyCommand::kNextFolder;
  if (is(p, Qt::Key_D) && p.ctrl) return KeyCommand::kAddToFavorites;
  if (is(p, Qt::Key_F) || (left && noModifier(p))) return KeyCommand::kStepBack;
  if (is(p, Qt::Key_G) || (right && noModifier(p))) return KeyCommand::kStepForward;
  if (is(p, Qt::Key_Q) || (left && p.ctrl)) return KeyCommand::kToFirst;
  if (is(p, Qt::Key_W) || (right && p.ctrl)) return KeyCommand::kToLast;
  if (is(p, Qt::Key_C) || (down && noModifier(p))) return KeyCommand::kShowWideWindow;
  if (is(p, Qt::Key_1) && !p.keypad) return KeyCommand::kRotateLeft;
  if (is(p, Qt::Key_2) && !p.keypad) return KeyCommand::kRotateRight;
  if (is(p, Qt::Key_B) && p.ctrl) return KeyCommand::kOpenFavorites;
  if (is(p, Qt::Key_N)) return KeyCommand::kLeaveZoom;
  if (is(p, Qt::Key_Delete)) return KeyCommand::kDeletePhoto;
  if (is(p, Qt::Key_F1)) return KeyCommand::kKeyboardHelp;
  if (is(p, Qt::Key_F2)) return KeyCommand::kRenamePhoto;
  if (is(p, Qt::Key_F5)) return KeyCommand::kRefreshThumbnail;
  if (is(p, Qt::Key_F6)) return KeyCommand::kSaveAsDisplayed;
  if (is(p, Qt::Key_F9)) return KeyCommand::kSlideshow;
  if (is(p, Qt::Key_F11)) return KeyCommand::kFullScreen;
  if (is(p, Qt::Key_F12)) return KeyCommand::kCycleEffect;
  return KeyCommand::kNone;
}

KeyCommand wideKeyCommand(const KeyPress& p, int direction) {
  const bool up = is(p, Qt::Key_Up), down = is(p, Qt::Key_Down);
  const bool left = is(p, Qt::Key_Left), right = is(p, Qt::Key_Right);
  if (is(p, Qt::Key_X) || (up && noModifier(p) && direction != -1)) return KeyCommand::kNextPhoto;
  if (is(p, Qt::Key_Z) || (up && noModifier(p) && direction == -1))
    return KeyCommand::kPreviousPhoto;
  if (is(p, Qt::Key_A) || (left && p.shift && !p.ctrl)) return KeyCommand::kPageBack;
  if (is(p, Qt::Key_S) || (right && p.shift && !p.ctrl)) return KeyCommand::kPageForward;
  if (is(p, Qt::Key_E) || (up && (p.shift || p.ctrl))) return KeyCommand::kPreviousFolder;
  if (is(p, Qt::Key_D) || (down && (p.shift || p.ctrl))) return KeyCommand::kNextFolder;
  if (is(p, Qt::Key_F) || (left && noModifier(p))) return KeyCommand::kStepBack;
  if (is(p, Qt::Key_G) || (right && noModifier(p))) return KeyCommand::kStepForward;
  if (is(p, Qt::Key_Q) || (left && p.ctrl)) return KeyCommand::kToFirst;
  if (is(p, Qt::Key_W) || (right && p.ctrl)) return KeyCommand::kToLast;
  if (is(p, Qt::Key_C) || is(p, Qt::Key_Escape) || (down && noModifier(p)))
    return KeyCommand::kHideWideWindow;
  if (is(p, Qt::Key_F1)) return KeyCommand::kKeyboardHelp;
  if (is(p, Qt::Key_F5)) return KeyCommand::kRefreshThumbnail;
  return KeyCommand::kNone;
}

bool wideCommandHides(KeyCommand c) {
  return c == KeyCommand::kNextPhoto || c == KeyCommand::kPreviousPhoto ||
         c == KeyCommand::kPreviousFolder || c == KeyCommand::kNextFolder ||
         c == KeyCommand::kHideWideWindow;
}

bool isForwardKey(int key, int direction) {
  if (key == Qt::Key_Up) return true;
  if (direction == -1) return key == Qt::Key_Z || key == Qt::Key_Left;
  return key == Qt::Key_X || key == Qt::Key_Right;
}

KeyDisposition keyDisposition(const KeyPress& press, const KeyState& state) {
  const bool forward = isForwardKey(press.key, state.stripDirection);
  if (state.slideInTransition)
    return forward ? KeyDisposition::kIgnore : KeyDisposition::kStopSlideshow;
  if (state.slideWaiting)
    return forward ? KeyDisposition::kSkipWait : KeyDisposition::kStopSlideshow;
  if (!state.appReady) return KeyDisposition::kDrop;
  return KeyDisposition::kCommand;
}

bool needsDisplayedPhoto(KeyCommand c) {
  switch (c) {
    case KeyCommand::kAddToFavorites:
    case KeyCommand::kRotateLeft:
    case KeyCommand::kRotateRight:
    case KeyCommand::kLeaveZoom:
    case KeyCommand::kDeletePhoto:
    case KeyCommand::kRenamePhoto:
    case KeyCommand::kSaveAsDisplayed:
    case KeyCommand::kFullScreen:
    case KeyCommand::kCycleEffect:
      return true;
    default:
      return false;
  }
}

std::optional<MessageLines> explanationFor(KeyCommand c) {
  switch (c) {
    case KeyCommand::kRotateLeft:  // E1
      return MessageLines{"『１』キーは、現在表示されている写真を",
                          "左回りに９０°回転させたいときに使います。"};
    case KeyCommand::kRotateRight:  // E2
      return MessageLines{"『２』キーは、現在表示されている写真を",
                          "右回りに９０°回転させたいときに使います。"};
    case KeyCommand::kLeaveZoom:  // E3
      return MessageLines{"『Ｎ』キーは、パノラマモードを解除して",
                          "通常モード（写真を１枚表示）にします。"};
    case KeyCommand::kDeletePhoto:  // E4
      return MessageLines{"『DEL』キーは、現在表示されている写真を",
                          "ごみ箱へ移動するときに使います。"};
    case KeyCommand::kRenamePhoto:  // E5
      return MessageLines{"『Ｆ２』キーは、現在表示されている写真の",
                          "ファイル名を変更するときに使います。"};
    case KeyCommand::kSaveAsDisplayed:  // E6
      return MessageLines{"このメニューは、現在表示されている写真を",
                          "表示されているままのサイズ・状態で別保存したいとき", "に使います。"};
    case KeyCommand::kFullScreen:  // E7
      return MessageLines{"『Ｆ11』キーは、現在表示されている写真を",
                          "画面いっぱいに表示するときに使います。",
                          "（画面いっぱい表示のまま、『Z』『X』などの",
                          "　キーも使えます。『ESC』キーで戻ります）"};
    case KeyCommand::kCycleEffect:  // E8
      return MessageLines{"『Ｆ12』キーは、写真の画質効果モードを", "切り替えるときに使います。"};
    default:
      return std::nullopt;
  }
}

KeyCommand wheelCommand(WheelArea area, int delta) {
  const bool towardsUser = delta <= 0;
  switch (area) {
    case WheelArea::kThumbPnl:
      return towardsUser ? KeyCommand::kStepForward : KeyCommand::kStepBack;
    case WheelArea::kSubFolderPnl:
      return towardsUser ? KeyCommand::kNextFolder : KeyCommand::kPreviousFolder;
    case WheelArea::kViewImg:
      return towardsUser ? KeyCommand::kNextPhoto : KeyCommand::kPreviousPhoto;
  }
  return KeyCommand::kNone;
}

std::vector<std::pair<WheelArea, KeyCommand>> mainWheelCommands(const WheelAreas& areas, int x,
                                                                int y, int delta) {
  std::vector<std::pair<WheelArea, KeyCommand>> out;
  const std::pair<WheelArea, const AreaRect*> tested[] = {
      {WheelArea::kThumbPnl, &areas.thumbPnl},
      {WheelArea::kSubFolderPnl, &areas.subFolderPnl},
      {WheelArea::kViewImg, &areas.viewImg}};
  for (const auto& [area, rect] : tested)
    if (rect->contains(x, y)) out.emplace_back(area, wheelCommand(area, delta));
  return out;
}

KeyCommand wideWheelCommand(bool overWidePanel, int delta) {
  if (delta <= 0) return overWidePanel ? KeyCommand::kPageForward : KeyCommand::kStepForward;
  return overWidePanel ? KeyCommand::kPageBack : KeyCommand::kStepBack;
}

}  // namespace lumika
