#pragma once
// The slideshow's sense of time: a millisecond tick count that wraps like the system's, and a
// wait that lets the window's events run meanwhile. The window uses the event loop; tests use
// a clock they move themselves.
#include <cstdint>

namespace lumika {

class SlideClock {
 public:
  virtual ~SlideClock() = default;
  // Milliseconds on a steady clock, wrapping at 2^32.
  virtual uint32_t tickCount() = 0;
  // Lets pending events run, then waits for more for at most ms milliseconds, or until wake()
  // is called by one of them. 0 only lets the pending events run.
  virtual void waitEvents(uint32_t ms) = 0;
  // Lets the pending events run without waiting.
  virtual void processPending() { waitEvents(0); }
  // Ends the current wait early (a stop or skip request).
  virtual void wake() = 0;
};

}  // namespace lumika
