/*
 * Maps the list's position to strip slots and panel places, and works out where scrolls and the
 * next and previous photo commands move that position. The scroll targets stop at the list's end
 * or at the wide window's last full page. The next and previous commands share step, which either
 * moves the selection or lets the view catch up with it.
 */
#include "core/thumbs/strip_model.h"

#include <algorithm>

namespace lumika {

int slotEntry(int position, int slot, int direction) {
  // Example: position 10 in direction 1 puts entry 10 in slot 4 and entry 7 in slot 1; direction
  // -1 subtracts one more, so slot 5 holds entry 10.
  return position + slot - 4 - (direction == -1 ? 1 : 0);
}

bool slotHasPhoto(const PhotoList& list, int slot, int direction) {
  const int e = slotEntry(list.position, slot, direction);
  return e >= 1 && e <= list.count() && !list.entry(e).name.empty();
}

int selectionFrameLeft(int direction) { return direction == -1 ? 363 : 278; }

SlotPlace slotPlace(int slot) {
  // The main slots sit in one row 85 apart: slot 1 at left 25, slot 8 at left 620.
  if (slot < kFirstWideSlot) return {25 + (slot - 1) * 85, 5};
  const int i = slot - kFirstWideSlot;
  // The wide slots fill rows of eight, 65 apart: slot 17 (i = 8) sits at left 4, top 69.
  return {(i % 8) * 85 + 4, (i / 8) * 65 + 4};
}

std::vector<int> paintOrder(int dir, bool wideVisible) {
  std::vector<int> order;
  const int last = wideVisible ? kLastSlot : kMainSlotCount;
  if (dir == -1) {
    for (int s = last; s >= 1; --s) order.push_back(s);
  } else {
    for (int s = 1; s <= last; ++s) order.push_back(s);
  }
  return order;
}

namespace {

// The wide window's buttons stop with the last photo in slot 46.
int wideLimit(int count, int direction) { return count - 42 + (direction == -1 ? 1 : 0); }

}  // namespace

std::optional<int> stepRightTarget(int position, int count, int n, int direction,
                                   bool wideVisible) {
  int limit = count;
  // Steps of 1 and 8 may reach the list's end. Other steps taken while the wide window is shown
  // stop at its last full page, and do nothing once the position is past it.
  if (wideVisible && n != 1 && n != 8) {
    limit = wideLimit(count, direction);
    if (position > limit) return std::nullopt;
  }
  if (position == limit || count < 2) return std::nullopt;
  // Example: position 5, count 100, n 39, direction 1, wide window shown: the limit is 58, so the
  // target is 44.
  return std::min(position + n, limit);
}

std::optional<int> toLastTarget(int position, int count) {
  if (position == count || count < 2) return std::nullopt;
  return count;
}

std::optional<int> toLastWideTarget(int position, int count, int direction) {
  const int limit = wideLimit(count, direction);
  if (position >= limit || count <= 1) return std::nullopt;
  return limit;
}

namespace {

// The photos beyond the first one that a panorama mode shows.
int groupExtra(int panoramaMode) {
  if (panoramaMode == 1 || panoramaMode == 2) return 1;
  if (panoramaMode == 3) return 3;
  return 0;
}

bool entryEmpty(const PhotoList& list, int i) {
  return i < 1 || i > list.count() || list.entry(i).name.empty();
}

// Whether the view shows the photo group that starts at the selection. In direction -1 the
// group ends at the selection, so it starts that many photos earlier.
bool viewAtSelection(const PhotoStepInput& in) {
  const PhotoList& list = *in.list;
  int b = list.position;
  if (in.direction == -1) b = std::max(b - groupExtra(in.panoramaMode), 1);
  return entryEmpty(list, b) || list.entry(b).name == in.displayedName;
}

PhotoStep step(const PhotoStepInput& in, int sign) {
  const PhotoList& list = *in.list;
  PhotoStep result{false, list.position, false};
  if (viewAtSelection(in)) {
    // At the list's end in the step's direction nothing moves, and show stays false because the
    // view already shows the selection.
    if (sign > 0 ? list.position >= list.count() : list.position < 2) return result;
    int p = list.position + sign;
    // Without Shift, a panorama step also skips the rest of the group but never passes the list's
    // ends: mode 3 from position 1 in a list of 10 gives 5.
    if ((in.shift & 1) == 0)
      for (int k = 0; k < groupExtra(in.panoramaMode); ++k)
        if (sign > 0 ? p < list.count() : p > 1) p += sign;
    result.moved = true;
    result.position = p;
    // An entry without a photo takes the selection, but nothing is shown.
    if (entryEmpty(list, p)) return result;
  }
  result.show = true;
  return result;
}

}  // namespace

PhotoStep nextPhotoStep(const PhotoStepInput& in) { return step(in, 1); }
PhotoStep previousPhotoStep(const PhotoStepInput& in) { return step(in, -1); }

}  // namespace lumika
