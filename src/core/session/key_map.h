#pragma once
// The keys and the wheel of the main window and of the wide thumbnail window: which command a
// key press or a wheel turn stands for, in which state of the program.
#include <optional>
#include <vector>

#include "core/session/commands.h"

namespace lumika {


// A key press: the key code (Qt::Key values), Shift and Ctrl (Alt is not looked at), and
// whether it came from the numeric keypad.
struct KeyPress {
  int key = 0;
  bool shift = false;
  bool ctrl = false;
  bool keypad = false;
};

// The digit key of the main keyboard's top row under an X11 (evdev) key code, whatever the
// layout and the modifiers make of it: Shift+1 arrives as "!", Shift+2 as "@" or "\"", but the
// key table means the key itself. Key codes 10..19 are the keys 1..9 and 0; other codes give
// nullopt.
std::optional<int> digitRowKey(unsigned x11KeyCode);

// The key table of the main window, tested row by row; a press matches at most one row.
CommandId mainKeyCommand(const KeyPress& press, int stripDirection);
// The keys of the wide thumbnail window.
CommandId wideKeyCommand(const KeyPress& press, int stripDirection);
// The keys of the wide window are those of the main window, except that C, Esc and Down hide
// it and D with or without Ctrl is the next folder; of the others it takes only the stepping,
// folder, help and refresh commands.
// Whether a command of the wide window's keys hides the window first.
bool wideCommandHides(CommandId command);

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

// The wheel over the main window: each area under the pointer gives its command.
enum class WheelArea { kThumbPnl, kSubFolderPnl, kViewImg };
CommandId wheelCommand(WheelArea area, int delta);

struct AreaRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool contains(int x, int y) const {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
};
struct WheelAreas {
  AreaRect thumbPnl, subFolderPnl, viewImg;  // in the main window's client coordinates
};
std::vector<std::pair<WheelArea, CommandId>> mainWheelCommands(const WheelAreas& areas, int x,
                                                                int y, int delta);

// The wheel over the wide window: a page over its panel, one photo over the strip band above.
CommandId wideWheelCommand(bool overWidePanel, int delta);

}  // namespace lumika
