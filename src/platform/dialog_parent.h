#pragma once
// The window a dialog opens over: the window the user works in, so that the dialog shows above
// it. That is the active window, else the topmost modal window (the full-screen view while it is
// open, also when the program is not active), else the fallback (the main window).
#include <QApplication>
#include <QWidget>

namespace lumika {

// The property that marks the program's own message windows (message, confirmation, selection):
// error boxes wait until none is open.
inline constexpr const char* kMessageWindowProperty = "lumikaMessageWindow";

inline QWidget* dialogParent(QWidget* fallback) {
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible())
    return active;
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
    return modal;
  return fallback;
}

}  // namespace lumika
