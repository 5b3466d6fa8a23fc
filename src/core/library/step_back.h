#pragma once
// Stepping a position backwards through a 1-based list, shared by the thumbnail strip and the
// favorites window: a step back by n stops on the first entry, and going to the first entry
// is no step when already there.
#include <optional>

namespace lumika {

// The position n entries before `position`, at least 1; nothing when already on the first
// entry (or before it: an empty list).
std::optional<int> stepBackTarget(int position, int n);
// The first entry, or nothing when `position` is already there.
std::optional<int> firstEntryTarget(int position);

}  // namespace lumika
