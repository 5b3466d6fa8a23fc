#pragma once
// A slideshow clock that tests move by hand: waits jump ahead in time, and the events
// scheduled for a moment run when the show waits or pumps past it.
#include <cstdint>
#include <functional>
#include <map>

#include "core/slideshow/slide_clock.h"

namespace lumika {

class FakeSlideClock : public SlideClock {
 public:
  explicit FakeSlideClock(uint32_t start = 0) : now_(start) {}

  // fn runs once the clock reaches `elapsed` ms after its start (an event of the window).
  void at(uint32_t elapsed, std::function<void()> fn) {
    events_.emplace(static_cast<uint64_t>(elapsed), std::move(fn));
  }
  // Milliseconds since the clock's start.
  uint64_t elapsed() const { return passed_; }
  int waits() const { return waits_; }

  uint32_t tickCount() override { return now_; }
  void waitEvents(uint32_t ms) override {
    ++waits_;
    woken_ = false;
    runDue();
    if (woken_) return;
    const uint64_t until = passed_ + ms;
    while (!events_.empty() && events_.begin()->first <= until) {
      advanceTo(events_.begin()->first);
      runDue();
      if (woken_) return;
    }
    advanceTo(until);
  }
  void processPending() override { runDue(); }
  void wake() override { woken_ = true; }

 private:
  void advanceTo(uint64_t t) {
    if (t <= passed_) return;
    now_ += static_cast<uint32_t>(t - passed_);
    passed_ = t;
  }
  void runDue() {
    while (!events_.empty() && events_.begin()->first <= passed_) {
      auto fn = std::move(events_.begin()->second);
      events_.erase(events_.begin());
      fn();
    }
  }

  uint32_t now_;
  uint64_t passed_ = 0;
  int waits_ = 0;
  bool woken_ = false;
  std::multimap<uint64_t, std::function<void()>> events_;
};

}  // namespace lumika
