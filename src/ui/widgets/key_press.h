#pragma once
// A key event of the window system as the key tables read it.
#include "core/session/key_map.h"

class QKeyEvent;

namespace lumika {

// The key, Shift, Ctrl and whether it came from the numeric keypad. A key of the main
// keyboard's digit row is read as its digit even when Shift made another character of it.
KeyPress keyPressOf(const QKeyEvent* event);

}  // namespace lumika
