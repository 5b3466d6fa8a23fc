#pragma once
// What the benchmarks print beside their figures: the median of the rounds and the machine's
// load average.
#include <algorithm>
#include <fstream>
#include <vector>

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The one-minute load average.
inline double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0;
  in >> one;
  return one;
}
