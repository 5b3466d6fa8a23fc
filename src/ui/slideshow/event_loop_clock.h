#pragma once
// The slideshow's clock in the window: a steady millisecond count, and waits spent in the
// event loop, so that the program uses no processor time while a photo is on screen.
#include <QElapsedTimer>

#include "core/slideshow/slide_clock.h"

class QEventLoop;

namespace lumika {

class EventLoopClock : public SlideClock {
 public:
  EventLoopClock();
  uint32_t tickCount() override;
  void waitEvents(uint32_t ms) override;
  void processPending() override;
  void wake() override;

 private:
  QElapsedTimer timer_;
  QEventLoop* loop_ = nullptr;
  bool woken_ = false;
};

}  // namespace lumika
