#pragma once
// Input that arrives while a command runs is thrown away instead of being replayed after it:
// an application event filter drops the key and mouse events that were made before the end of
// the last command. Event times come from the window system's clock; its distance to the
// program's steady clock is learnt from the events themselves (an event is never delivered
// before it is made, so the largest distance seen is the closest estimate).
#include <QObject>
#include <functional>

class QInputEvent;

namespace lumika {

class InputFlush : public QObject {
 public:
  enum Kinds { kKeys = 1, kMouse = 2, kAll = 3 };

  // Installs itself on the application. By default it acts only on a platform that delivers
  // real input with window-system times (not the offscreen one of the tests).
  explicit InputFlush(QObject* parent = nullptr);
  ~InputFlush() override;

  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  // The program's clock in milliseconds (steady); replaceable for tests.
  std::function<qint64()> clock;

  // Puts this filter before the application filters installed since.
  void raise();

  // Called at the end of a command: drops what is still queued of the given kinds.
  void flush(int kinds = kAll);

  // Whether the filter would drop this event now (and learns its time).
  bool dropped(QInputEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool enabled_ = false;
  bool offsetKnown_ = false;
  qint64 offset_ = 0;  // window-system time minus steady time
  qint64 keyCutoff_ = 0;
  qint64 mouseCutoff_ = 0;
  bool keyCutoffSet_ = false, mouseCutoffSet_ = false;
};

}  // namespace lumika
