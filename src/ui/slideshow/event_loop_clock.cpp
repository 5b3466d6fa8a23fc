#include "ui/slideshow/event_loop_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace lumika {

EventLoopClock::EventLoopClock() { timer_.start(); }

uint32_t EventLoopClock::tickCount() { return static_cast<uint32_t>(timer_.elapsed()); }

void EventLoopClock::processPending() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventLoopClock::waitEvents(uint32_t ms) {
  woken_ = false;
  processPending();
  if (woken_ || ms == 0) return;
  // The loop sleeps until an event comes: input, a repaint, or the timer at the deadline.
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(static_cast<int>(ms > 0x7FFFFFFFu ? 0x7FFFFFFFu : ms));
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
}

void EventLoopClock::wake() {
  woken_ = true;
  if (loop_) loop_->quit();
}

}  // namespace lumika
