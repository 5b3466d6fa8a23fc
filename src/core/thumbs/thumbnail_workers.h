#pragma once
// Threads that make thumbnails side by side. The window's thread hands in requests in the
// order it wants them and takes the outcomes back; the threads touch nothing but their own
// workspace and their own folder for extracted archive members.
//
// The threads run at the system's idle priority: any other thread that wants a core (the
// window's thread painting a key's photo, the decode ahead, the display server) gets it at
// once, and thumbnails are made with what is left.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/thumbs/thumbnail_maker.h"

namespace lumika {

class ThumbnailWorkers {
 public:
  // finished runs on a worker after each outcome is ready (it must only wake the window's
  // thread). threads below 1 means one per core.
  ThumbnailWorkers(int threads, std::function<void()> finished);
  ~ThumbnailWorkers();  // waits for the thumbnails being made, drops the rest
  ThumbnailWorkers(const ThumbnailWorkers&) = delete;
  ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

  // Queues a request behind the others; the ticket names its outcome. Each thread extracts
  // archive members into its own subfolder of the request's tempDir, so that two threads (or
  // a thread and the photo view) never share an extracted file.
  uint64_t submit(ThumbnailRequest request);
  // Takes a request that no thread has started off the queue; false when it is running or
  // done (its outcome then still comes).
  bool cancel(uint64_t ticket);
  // The outcome of a ticket once it is made (taken only once).
  std::optional<ThumbnailOutcome> take(uint64_t ticket);
  // Blocks until the ticket's outcome is there (or the ticket is unknown). A pause does not
  // hold back the thumbnails while somebody waits for one.
  void wait(uint64_t ticket);
  // While paused (pause counts), no thread starts another request: those being made are
  // finished, the rest stay queued in their order until the last resume.
  void pause();
  void resume();
  int threadCount() const { return static_cast<int>(threads_.size()); }

 private:
  struct Job {
    uint64_t ticket = 0;
    ThumbnailRequest request;
  };
  void run(int number);

  std::function<void()> finished_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<Job> queue_;
  std::vector<uint64_t> running_;
  std::map<uint64_t, ThumbnailOutcome> outcomes_;
  uint64_t nextTicket_ = 1;
  bool stopping_ = false;
  int paused_ = 0;
  int waiting_ = 0;  // callers blocked in wait()
  std::vector<std::thread> threads_;
};

}  // namespace lumika
