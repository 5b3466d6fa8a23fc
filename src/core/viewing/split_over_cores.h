#pragma once
// Running a loop over 0..count-1 on both cores when the job is big enough to pay for a thread.
#include <system_error>
#include <thread>

namespace lumika {

// Runs body(begin, end) over 0..count-1, split in two halves when `work` (a rough count of
// pixel operations) is worth a second thread. body must be safe to run on two threads at once
// for disjoint ranges.
template <class Body>
void splitOverCores(int count, double work, Body body) {
  constexpr double kWorthAThread = 400'000;
  if (count < 2 || work < kWorthAThread || std::thread::hardware_concurrency() < 2) {
    body(0, count);
    return;
  }
  const int half = count / 2;
  std::thread second;
  try {
    second = std::thread([&] { body(half, count); });
  } catch (const std::system_error&) {
    body(0, count);  // no thread to be had: one core does it all
    return;
  }
  body(0, half);
  second.join();
}

}  // namespace lumika
