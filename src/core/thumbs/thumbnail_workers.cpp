/*
 * Runs a pool of idle-priority threads that take jobs from one mutex-guarded queue in submission
 * order. Each ticket moves from queue_ to running_ to outcomes_, and take removes the outcome.
 * work_ wakes the threads on a new job, a resume, a waiter or the stop; done_ wakes callers
 * blocked in wait. While paused_ is nonzero, a thread starts a job only while some caller waits,
 * and then it takes whichever job is at the front.
 */
#include "core/thumbs/thumbnail_workers.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace lumika {

ThumbnailWorkers::ThumbnailWorkers(int threads, std::function<void()> finished)
    : finished_(std::move(finished)) {
  // hardware_concurrency may report 0; the max keeps at least one thread.
  if (threads < 1) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i <= threads; ++i) threads_.emplace_back([this, i] { run(i); });
}

ThumbnailWorkers::~ThumbnailWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Queued jobs are dropped. A running job still finishes and stores its outcome, because
    // stopping_ is checked only before a job is taken, and join waits for it.
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

uint64_t ThumbnailWorkers::submit(ThumbnailRequest request) {
  uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    queue_.push_back({ticket, std::move(request)});
  }
  work_.notify_one();
  return ticket;
}

bool ThumbnailWorkers::cancel(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(queue_.begin(), queue_.end(),
                         [ticket](const Job& job) { return job.ticket == ticket; });
  if (it == queue_.end()) return false;
  queue_.erase(it);
  return true;
}

std::optional<ThumbnailOutcome> ThumbnailWorkers::take(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  auto it = outcomes_.find(ticket);
  if (it == outcomes_.end()) return std::nullopt;
  ThumbnailOutcome outcome = std::move(it->second);
  outcomes_.erase(it);
  return outcome;
}

void ThumbnailWorkers::pause() {
  std::lock_guard lock(mutex_);
  ++paused_;
}

void ThumbnailWorkers::resume() {
  {
    std::lock_guard lock(mutex_);
    // Extra resumes are ignored, so the pause count never drops below zero.
    if (paused_ > 0) --paused_;
  }
  work_.notify_all();
}

void ThumbnailWorkers::wait(uint64_t ticket) {
  std::unique_lock lock(mutex_);
  ++waiting_;
  // Wakes paused threads so that the queue moves on toward the awaited job.
  work_.notify_all();
  done_.wait(lock, [&] {
    const bool queued = std::any_of(queue_.begin(), queue_.end(),
                                    [ticket](const Job& job) { return job.ticket == ticket; });
    const bool running = std::find(running_.begin(), running_.end(), ticket) != running_.end();
    // An unknown, cancelled or already taken ticket is neither queued, running nor done, so wait
    // returns at once.
    return outcomes_.count(ticket) != 0 || (!queued && !running);
  });
  --waiting_;
}

namespace {

// Gives the calling thread's core to every thread that is not at idle priority itself. A
// system that refuses the idle class still gets the lowest ordinary priority.
void yieldToEveryOtherThread() {
  sched_param none{};
  // If the idle class is refused, only this thread, named by its thread id, gets niceness 19.
  if (::sched_setscheduler(0, SCHED_IDLE, &none) != 0)
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

}  // namespace

void ThumbnailWorkers::run(int number) {
  yieldToEveryOtherThread();
  ThumbnailWorkspace workspace;
  const std::string subfolder = "/thumbnail" + std::to_string(number);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] {
        return stopping_ || (!queue_.empty() && (paused_ == 0 || waiting_ > 0));
      });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      running_.push_back(job.ticket);
    }
    // Example: tempDir /tmp/x on thread 2 becomes /tmp/x/thumbnail2; an empty tempDir stays empty.
    if (!job.request.tempDir.empty()) job.request.tempDir += subfolder;
    ThumbnailOutcome outcome = makeThumbnail(job.request, workspace);
    {
      std::lock_guard lock(mutex_);
      running_.erase(std::find(running_.begin(), running_.end(), job.ticket));
      outcomes_.emplace(job.ticket, std::move(outcome));
    }
    // The outcome is stored before the notify, so a woken waiter finds it.
    done_.notify_all();
    if (finished_) finished_();
  }
}

}  // namespace lumika
