#pragma once
// Keys as the keyboard delivers them: a press and a release sent to the widget, passed on to
// its parents while nobody takes them.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

namespace lumika::test {

inline void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QString text;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    text = QChar(static_cast<char16_t>(key)).toLower();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    text = QStringLiteral("\r");
  } else if (key == Qt::Key_Escape) {
    text = QStringLiteral("\x1b");
  }
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// The keyboard goes to the focused control of the window.
inline void pressKeyIn(QWidget* window, Qt::Key key) {
  QWidget* focus = window->focusWidget();
  pressKey(focus != nullptr ? focus : window, key);
}

inline bool waitUntilActive(QWidget* window, int timeoutMs = 2000) {
  QElapsedTimer timer;
  timer.start();
  while (QApplication::activeWindow() != window && timer.elapsed() < timeoutMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return QApplication::activeWindow() == window;
}

}  // namespace lumika::test
