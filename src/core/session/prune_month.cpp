/*
 * Supplies today's local date and its six-digit month key, which pruningDue compares as a string
 * with the stored month.
 */
#include "core/session/prune_month.h"

#include <cstdio>
#include <ctime>

namespace lumika {

LocalDate todayLocal() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string monthKey(const LocalDate& date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d", date.year, date.month);
  return buf;
}

}  // namespace lumika
