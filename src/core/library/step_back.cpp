/*
 * Maps a 1-based position to the target of a backward step, clamped to 1; nullopt means no move.
 */
#include "core/library/step_back.h"

#include <algorithm>

namespace lumika {

std::optional<int> stepBackTarget(int position, int n) {
  if (position <= 1) return std::nullopt;
  return std::max(position - n, 1);
}

std::optional<int> firstEntryTarget(int position) {
  if (position == 1) return std::nullopt;
  return 1;
}

}  // namespace lumika
