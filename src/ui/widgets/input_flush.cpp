/*
 * The application-wide filter sees every input event to a widget, learns the offset between event
 * times and the steady clock, and drops key or mouse events stamped at or before the cutoff set by
 * the last flush.
 */
#include "ui/widgets/input_flush.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <chrono>

namespace lumika {

namespace {

qint64 steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }

bool isMouse(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputFlush::InputFlush(QObject* parent) : QObject(parent), clock(steadyMs) {
  const QString platform = QGuiApplication::platformName();
  // The offscreen and minimal platforms start disabled; setEnabled can still turn the filter on.
  enabled_ = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  QCoreApplication::instance()->installEventFilter(this);
}

InputFlush::~InputFlush() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

// Installing again moves the filter to the front, since Qt calls the most recently installed
// filter first.
void InputFlush::raise() { QCoreApplication::instance()->installEventFilter(this); }

void InputFlush::flush(int kinds) {
  // A flush is a no-op until some event has taught the offset.
  if (!offsetKnown_) return;
  // The cutoff is now in window-system time; for example, offset 5000 and clock 100 give cutoff
  // 5100, so events stamped 5100 or earlier are dropped.
  const qint64 cutoff = clock() + offset_;
  if (kinds & kKeys) {
    keyCutoff_ = cutoff;
    keyCutoffSet_ = true;
  }
  if (kinds & kMouse) {
    mouseCutoff_ = cutoff;
    mouseCutoffSet_ = true;
  }
}

bool InputFlush::dropped(QInputEvent* event) {
  if (!enabled_) return false;
  const bool key = isKey(event->type());
  if (!key && !isMouse(event->type())) return false;
  // Events made by the program itself carry no time.
  const qint64 time = static_cast<qint64>(event->timestamp());
  if (time == 0) return false;
  const qint64 offset = time - clock();
  // Only the largest offset is kept, because delivery delay can only make an offset smaller.
  if (!offsetKnown_ || offset > offset_) offset_ = offset;
  offsetKnown_ = true;
  if (key) return keyCutoffSet_ && time <= keyCutoff_;
  return mouseCutoffSet_ && time <= mouseCutoff_;
}

bool InputFlush::eventFilter(QObject* watched, QEvent* event) {
  // Only input events sent to widgets are checked.
  if (event->isInputEvent() && watched->isWidgetType() && dropped(static_cast<QInputEvent*>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace lumika
