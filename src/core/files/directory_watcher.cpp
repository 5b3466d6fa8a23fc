#include "core/files/directory_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>

namespace lumika {

namespace {

// Names, folders, attributes, sizes and contents; the folder itself going away.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;

}  // namespace

TDirectoryWatcher::TDirectoryWatcher(const std::string& directory, QObject* parent)
    : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { report(); });
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readNotifications(); });
  }
  setDirectory(directory);
}

TDirectoryWatcher::~TDirectoryWatcher() {
  timer_.stop();
  if (notifier_) notifier_->setEnabled(false);
  if (fd_ >= 0) ::close(fd_);
}

void TDirectoryWatcher::setDirectory(const std::string& value) {
  if (value == directory_ && (watching() || value.empty())) return;
  if (value != directory_) timer_.stop();
  stopWatch();
  directory_ = value;
  startWatch();
}

void TDirectoryWatcher::startWatch() {
  if (fd_ < 0 || directory_.empty()) return;
  // A folder that cannot be watched (missing, not readable) simply reports nothing.
  wd_ = ::inotify_add_watch(fd_, directory_.c_str(), kWatchMask);
}

void TDirectoryWatcher::stopWatch() {
  if (fd_ >= 0 && wd_ >= 0) ::inotify_rm_watch(fd_, wd_);
  wd_ = -1;
}

void TDirectoryWatcher::readNotifications() {
  alignas(struct inotify_event) char buffer[16384];
  bool changed = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;  // events were lost: anything may have changed
      } else if (event->wd == wd_ && wd_ >= 0) {
        changed = true;
        // The folder is gone: its watch ends with it.
        if (event->mask & IN_IGNORED) wd_ = -1;
        // Renamed away: the path no longer leads to it; the next scan watches the path anew.
        if ((event->mask & IN_MOVE_SELF) && wd_ >= 0) stopWatch();
      }
    }
  }
  if (!changed) return;
  if (Delay) {
    timer_.start();  // restarted: the report follows the last change by one delay
  } else {
    report();
  }
}

void TDirectoryWatcher::report() {
  timer_.stop();
  changed(directory_);
}

}  // namespace lumika
