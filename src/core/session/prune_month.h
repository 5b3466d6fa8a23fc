#pragma once
// The thumbnail cache is pruned at most once a calendar month, on the first exit in a
// month later than the one stored in the settings.
#include <string>

namespace lumika {

struct LocalDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

LocalDate todayLocal();

// "YYYYMM" of a date.
std::string monthKey(const LocalDate& date);

// True when the month of today is later than the stored month (plain string comparison, so a
// stored month in the future holds pruning back until it has passed).
inline bool pruningDue(const std::string& todayKey, const std::string& storedKey) {
  return todayKey > storedKey;
}

}  // namespace lumika
