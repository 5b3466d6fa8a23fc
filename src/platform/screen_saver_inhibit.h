#pragma once
// Holding off the screen saver and the machine's sleep through the desktop's
// org.freedesktop.ScreenSaver service on the session bus. Without a session bus, or without
// the service, nothing happens and nothing waits.
#include <QString>
#include <cstdint>

namespace lumika {

class ScreenSaverInhibit {
 public:
  // busAddress: the session bus to use; empty = the desktop session's own bus.
  explicit ScreenSaverInhibit(QString busAddress = {});
  // Gives a held inhibit back.
  ~ScreenSaverInhibit();
  ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
  ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;

  // Takes or gives back the inhibit; the same value twice changes nothing.
  void setInhibited(bool on);
  bool held() const { return held_; }

 private:
  QString busAddress_;
  bool held_ = false;
  uint32_t cookie_ = 0;
};

}  // namespace lumika
