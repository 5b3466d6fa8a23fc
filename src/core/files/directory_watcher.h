#pragma once
// Watches one folder (not its subfolders) for files and folders that appear, disappear,
// are renamed or change their attributes, size or contents, and reports it on the thread
// that owns the watcher, through its event loop. A one-shot delay timer folds a burst of
// changes into one report, made one delay after the last of them.
//
// The notifications come from inotify, read when the event loop finds them waiting: no
// thread of its own is needed, and folder names are passed to the kernel as the bytes they
// are (a name that is not UTF-8 is watched like any other).
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "core/base/hook.h"

class QSocketNotifier;

namespace lumika {

class TDirectoryWatcher : public QObject {
 public:
  // Starts watching directory (nothing when it is empty).
  explicit TDirectoryWatcher(const std::string& directory = {}, QObject* parent = nullptr);
  ~TDirectoryWatcher() override;
  TDirectoryWatcher(const TDirectoryWatcher&) = delete;
  TDirectoryWatcher& operator=(const TDirectoryWatcher&) = delete;

  const std::string& Directory() const { return directory_; }
  // A different folder replaces the watch (a report still pending for the old one is
  // dropped); the same folder is watched again when its watch was lost (the folder was
  // deleted and made anew). An empty value watches nothing.
  void setDirectory(const std::string& value);

  // Report after the delay timer (default) or at once.
  bool Delay = true;
  int DelayTime() const { return timer_.interval(); }
  void setDelayTime(int milliseconds) { timer_.setInterval(milliseconds); }

  // Told the watched folder when it changed.
  Hook<const std::string&> changed;

  // True while the kernel reports changes of Directory (false for an empty, missing or
  // unreadable folder).
  bool watching() const { return wd_ >= 0; }

 private:
  void startWatch();
  void stopWatch();
  void readNotifications();
  void report();

  std::string directory_;
  int fd_ = -1;
  int wd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer timer_;
};

}  // namespace lumika
