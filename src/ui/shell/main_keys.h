#pragma once
// The keyboard and the mouse wheel of the main window. Every key reaches the key handler
// before the focused control; Tab and the arrow keys never move the focus; a command that
// needs a displayed photo explains itself when there is none; input that arrives while a
// command runs is thrown away afterwards.
#include <QObject>

#include "core/session/key_map.h"

class QWheelEvent;

namespace lumika {

class MainSession;
class ThumbStrip;
class MainFrame;

class MainKeys : public QObject {
 public:
  MainKeys(MainFrame& form, MainSession& session, ThumbStrip& strip);
  ~MainKeys() override;

  // The key handler (FormKeyDown): the slideshow and busy states, then the key table.
  // Returns whether the key was the handler's (it then goes no further).
  bool FormKeyDown(const KeyPress& press);
  // The wheel over the main window at a point of its client area.
  void FormMouseWheel(QPoint clientPos, int delta, Qt::KeyboardModifiers modifiers);

  // The modifier state of the last key handled (bit 0 Shift, bit 2 Ctrl), read by the wide
  // thumbnail window and the full-screen window.
  int lastShiftState() const { return lastShiftState_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A command of the key table through the window's command gate.
  void runKey(CommandId command);

  MainFrame& form_;
  MainSession& session_;
  ThumbStrip& strip_;
  int lastShiftState_ = 0;
};

}  // namespace lumika
