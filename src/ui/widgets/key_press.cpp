/*
 * Reads a Qt key event into a KeyPress for the key tables.
 */
#include "ui/widgets/key_press.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace lumika {

namespace {

// Key codes are evdev's (X11 numbering) on these platforms only.
bool evdevKeyCodes() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

KeyPress keyPressOf(const QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers();
  KeyPress press{e->key(), (m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                 (m & Qt::KeypadModifier) != 0};
  // Keypad keys keep Qt's key. On the evdev platforms only, a digit-row scan code replaces the key
  // with its digit, and any other scan code leaves the key as it was.
  if (!press.keypad && evdevKeyCodes())
    if (const auto digit = digitRowKey(e->nativeScanCode())) press.key = *digit;
  return press;
}

}  // namespace lumika
