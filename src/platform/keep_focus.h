#pragma once
// A modal window keeps the keyboard: whenever the window it belongs to is activated while it is
// up (a window manager handing the focus back to the main window as another window closes), it
// takes the activation back, so that Enter and Esc reach it.
class QWidget;

namespace lumika {

void keepKeyboardFocus(QWidget* dialog);

}  // namespace lumika
