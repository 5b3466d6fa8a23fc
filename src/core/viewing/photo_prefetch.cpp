/*
 * Decodes one photo at a time on a thread started by the constructor, into ahead_, which is kept
 * across jobs so its memory is reused. Three job slots share mutex_: start() fills wanted_, run()
 * moves it to running_ and then, on success, to ready_, and dropRunning_ marks a running job whose
 * result is to be thrown away. decode() asks take() for a ready match, whose bitmap is swapped in,
 * and otherwise decodes on the caller's thread. changed_ wakes both the thread and callers waiting
 * for a job to end.
 */
#include "core/viewing/photo_prefetch.h"

#include <utility>

#include "core/viewing/photo_decoder.h"

namespace lumika {

// thread_ is the last member, so every other member is constructed before run() starts.
PhotoPrefetch::PhotoPrefetch() : thread_([this] { run(); }) {}

PhotoPrefetch::~PhotoPrefetch() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    wanted_.reset();
  }
  changed_.notify_all();
  // run() checks stop_ only between jobs, so this join waits for a decode and follow-up still in
  // progress.
  thread_.join();
}

// Jobs decoded with other extension settings are never reused, since decoding depends on them.
bool PhotoPrefetch::sameExtensions(const PhotoExtensions& a, const PhotoExtensions& b) {
  return a.pluginJpg() == b.pluginJpg() && a.pluginBmp() == b.pluginBmp() &&
         a.pluginTif() == b.pluginTif() && a.plugins() == b.plugins() && a.entries() == b.entries();
}

bool PhotoPrefetch::start(const std::string& path, const PhotoExtensions& extensions,
                          FollowUp followUp) {
  // The stamp is read before locking; without one the path is no regular file and nothing starts.
  const std::optional<FileStamp> stamp = fileStampOf(path);
  {
    std::lock_guard lock(mutex_);
    auto same = [&](const std::optional<Job>& job) {
      return job && stamp && job->path == path && job->stamp == *stamp &&
             sameExtensions(job->extensions, extensions);
    };
    wanted_.reset();
    // The same photo decoded ahead already, or being decoded, is kept.
    if (same(ready_) || (same(running_) && !dropRunning_)) return true;
    ready_.reset();
    // A decode of another photo goes on to its end but is discarded, and the new wanted job starts
    // after it.
    dropRunning_ = running_.has_value();
    if (!stamp) return false;
    // Only one job waits: a newer start() replaces an unstarted one.
    wanted_ = Job{path, extensions, *stamp, std::move(followUp)};
  }
  changed_.notify_all();
  return true;
}

void PhotoPrefetch::cancel() {
  std::lock_guard lock(mutex_);
  wanted_.reset();
  ready_.reset();
  dropRunning_ = running_.has_value();
}

void PhotoPrefetch::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || wanted_; });
    if (stop_) return;
    // From here until running_ is reset, ahead_ is written without the lock.
    running_ = std::move(wanted_);
    wanted_.reset();
    dropRunning_ = false;
    lock.unlock();
    DecodeResult result = decodePhoto(running_->path, running_->extensions, ahead_);
    // A file written while it was read is read again when it is shown.
    const bool unchanged = fileStampOf(running_->path) == running_->stamp;
    if (result.ok() && unchanged && running_->followUp) {
      lock.lock();
      // followUp runs outside the lock, while running_ is still set, so a take() waiting for this
      // photo waits for it too.
      const bool wanted = !dropRunning_;
      lock.unlock();
      if (wanted) running_->followUp(ahead_);
    }
    lock.lock();
    if (!dropRunning_ && unchanged && result.ok()) {
      ready_ = std::move(running_);
      readyResult_ = std::move(result);
    }
    running_.reset();
    dropRunning_ = false;
    // Wakes take() and waitUntilIdle(), which wait for running_ to clear.
    changed_.notify_all();
  }
}

void PhotoPrefetch::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !wanted_ && !running_; });
}

std::optional<DecodeResult> PhotoPrefetch::take(const std::string& path,
                                                const PhotoExtensions& extensions,
                                                Bitmap& bitmap, bool keepAhead) {
  std::unique_lock lock(mutex_);
  auto matches = [&](const std::optional<Job>& job) {
    return job && job->path == path && sameExtensions(job->extensions, extensions);
  };
  // With keepAhead, a decode ahead of another photo is left running and queued, and this photo is
  // decoded by the caller.
  if (keepAhead && !matches(wanted_) && !matches(running_) && !matches(ready_))
    return std::nullopt;
  // A decode of this photo that has started is waited for; one not started yet is as quick
  // to do here.
  if (matches(running_) && !dropRunning_)
    changed_.wait(lock, [this] { return !running_; });
  // The file is stamped again here, so an edit after the decode ahead makes it decode afresh.
  const bool taken = matches(ready_) && fileStampOf(path) == ready_->stamp;
  wanted_.reset();
  // Whatever is still decoding is not this photo's usable result any more, so it ends unused.
  dropRunning_ = running_.has_value();
  if (!taken) {
    ready_.reset();
    return std::nullopt;
  }
  ready_.reset();
  // The caller gets the decoded pixels; its old bitmap becomes ahead_, reused by the next job.
  std::swap(bitmap, ahead_);
  return std::move(readyResult_);
}

DecodeResult PhotoPrefetch::decode(const std::string& path, const PhotoExtensions& extensions,
                                   Bitmap& bitmap, DecodeObserver* observer, bool keepAhead,
                                   RowRequest* rows) {
  std::optional<DecodeResult> taken = take(path, extensions, bitmap, keepAhead);
  lastTaken_ = taken.has_value();
  // Not taken: decoded here, where observer and rows apply.
  if (!taken) return decodePhoto(path, extensions, bitmap, observer, rows);
  // The observer hears the size, all rows final and the end at once, as though the decode had just
  // run.
  if (observer) {
    observer->sized(bitmap);
    observer->rowsFinal(bitmap.height());
    observer->ended(true);
  }
  return *taken;
}

}  // namespace lumika
