/*
 * Runs posix_spawn for helper processes, either on the calling thread or on one dedicated starter
 * thread. Spawner is a function-local singleton that holds a queue of packaged tasks: spawn
 * enqueues a task and blocks on its future, and run executes the tasks in order, outside the lock.
 * prepareSpiSpawner has to be called first, from a thread that is not lowered. After that,
 * spawnSpiHelper sends lowered callers to the starter thread and falls back to spawning directly
 * when that thread is missing or stopping.
 */
#include "core/plugins/spi_spawner.h"

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

extern char** environ;

namespace lumika {

namespace {

// The helper finds its socket at file descriptor 3.
constexpr int kHelperSocket = 3;

pid_t spawnHere(const std::string& program, const std::string& argument, int childSocket) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The dup2 happens only in the child, so the parent's descriptors stay as they are.
  posix_spawn_file_actions_adddup2(&actions, childSocket, kHelperSocket);
  // The copies give argv the non-const char pointers it needs.
  std::string path = program, arg = argument;
  char* argv[] = {path.data(), arg.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number instead of setting errno; any nonzero value becomes -1.
  return spawned == 0 ? pid : -1;
}

// The calling thread runs below the normal priority (idle, or a positive nice value).
bool lowered() {
  // Any policy other than SCHED_OTHER counts as lowered.
  if (sched_getscheduler(0) != SCHED_OTHER) return true;
  // getpriority can legitimately return -1, so errno is cleared first to tell a failure from that
  // value.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return errno == 0 && nice > 0;
}

class Spawner {
 public:
  void start() {
    std::lock_guard<std::mutex> guard(lock_);
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
  }
  // run returns only once the queue is empty, so jobs already queued still run before the join.
  ~Spawner() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // The spawn on the starting thread; false when there is none.
  bool spawn(const std::string& program, const std::string& argument, int childSocket,
             pid_t* pid) {
    // Capturing by reference works because spawn waits on the future until the job has run.
    std::packaged_task<pid_t()> job([&] { return spawnHere(program, argument, childSocket); });
    std::future<pid_t> done = job.get_future();
    {
      std::lock_guard<std::mutex> guard(lock_);
      // Returning false makes spawnSpiHelper spawn on the caller's thread instead.
      if (!thread_.joinable() || stopping_) return false;
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    *pid = done.get();
    return true;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      std::packaged_task<pid_t()> job = std::move(jobs_.front());
      jobs_.pop_front();
      // The lock is released during the spawn so that other callers can queue their jobs
      // meanwhile.
      guard.unlock();
      job();
      guard.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<pid_t()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

Spawner& spawner() {
  static Spawner instance;
  return instance;
}

}  // namespace

// Only a thread that is not lowered starts the starter thread, because the new thread takes on the
// scheduling of the thread that creates it.
void prepareSpiSpawner() {
  if (!lowered()) spawner().start();
}

pid_t spawnSpiHelper(const std::string& program, const std::string& argument, int childSocket) {
  pid_t pid = -1;
  if (lowered() && spawner().spawn(program, argument, childSocket, &pid)) return pid;
  return spawnHere(program, argument, childSocket);
}

}  // namespace lumika
