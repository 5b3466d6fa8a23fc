#pragma once
// The keys and the wheel of the main window and of the wide thumbnail window: which command a
// key press or a wheel turn stands for, in which state of the program.
#include <optional>
#include <vector>

#include "core/services/prompter.h"

namespace lumika {

enum class KeyCommand {
  kNone,
  kNextPhoto,       // StepNextPhoto
  kPreviousPhoto,   // StepPreviousPhoto
  kWideModeToggle,  // M
  kPageBack,        // strip 8 photos back
  kPageForward,     // strip 8 photos forward
  kPreviousFolder,
  kNextFolder,
  kAddToFavorites,
  kStepBack,     // strip one photo back
  kStepForward,  // strip one photo forward
  kToFirst,
  kToLast,  // the last photo; in the wide window its last full page
  kShowWideWindow,
  kRotateLeft,
  kRotateRight,
  kOpenFavorites,
  kLeaveZoom,
  kDeletePhoto,
  kKeyboardHelp,
  kRenamePhoto,
  kRefreshThumbnail,
  kSaveAsDisplayed,
  kSlideshow,
  kFullScreen,
  kCycleEffect,
  kHideWideWindow,  // the wide window only
};

// A key press: the key code (Qt::Key values), Shift and Ctrl (Alt is not looked at), and
// whether it came from the numeric keypad.
struct KeyPress {
  int key = 0;
  bool shift = false;
  bool ctrl = false;
  bool keypad = false;
};

// The key table of the main window, tested row by row; a press matches at most one row.
KeyCommand mainKeyCommand(const KeyPress& press, int stripDirection);
// The keys of the wide thumbnail window.
KeyCommand wideKeyCommand(const KeyPress& press, int stripDirection);
// Whether a command of the wide window's keys hides the window first.
bool wideCommandHides(KeyCommand command);

// The keys that move a slideshow on in the strip's direction.
bool isForwardKey(int key, int stripDirection);

// What happens to a key of the main window in the state the program is in.
enum class KeyDisposition {
  kIgnore,         // a forward key during a transition
  kStopSlideshow,  // any other key while a slideshow shows or waits
  kSkipWait,       // a forward key while a slideshow waits
  kDrop,           // the program is busy
  kCommand,        // the key table applies
};
struct KeyState {
  bool slideInTransition = false;
  bool slideWaiting = false;
  bool appReady = true;
  int stripDirection = 1;
};
KeyDisposition keyDisposition(const KeyPress& press, const KeyState& state);

// The commands that need a displayed photo, and the explanation shown when there is none
// (nothing for adding to the favorites, which just does nothing then).
bool needsDisplayedPhoto(KeyCommand command);
std::optional<MessageLines> explanationFor(KeyCommand command);

// The wheel over the main window: each area under the pointer gives its command.
enum class WheelArea { kThumbPnl, kSubFolderPnl, kViewImg };
KeyCommand wheelCommand(WheelArea area, int delta);

struct AreaRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool contains(int x, int y) const {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
};
struct WheelAreas {
  AreaRect thumbPnl, subFolderPnl, viewImg;  // in the main window's client coordinates
};
std::vector<std::pair<WheelArea, KeyCommand>> mainWheelCommands(const WheelAreas& areas, int x,
                                                                int y, int delta);

// The wheel over the wide window: a page over its panel, one photo over the strip band above.
KeyCommand wideWheelCommand(bool overWidePanel, int delta);

}  // namespace lumika
