#pragma once
// Where the photos of the list sit on the thumbnail strips: the eight slots of the main strip
// (1..8) and the 39 of the wide window (9..47) follow the list's position, and the strip
// buttons, keys and the wheel move that position within the list's limits.
#include <optional>
#include <string>
#include <vector>

#include "core/library/photo_list.h"
#include "core/library/step_back.h"

namespace lumika {

inline constexpr int kMainSlotCount = 8;
inline constexpr int kFirstWideSlot = 9;
inline constexpr int kLastSlot = 47;
inline constexpr int kThumbWidth = 80;
inline constexpr int kThumbHeight = 60;

// The list entry shown in a slot (may lie outside 1..count: the slot then stays grey). The
// selection frame is on slot 4 in direction 1 and on slot 5 in direction -1.
int slotEntry(int position, int slot, int direction);
// The slot whose entry is `position`.
inline int selectedSlot(int direction) { return direction == -1 ? 5 : 4; }
// True when the slot shows a photo: its entry lies in 1..count and has a name.
bool slotHasPhoto(const PhotoList& list, int slot, int direction);

// Left of the selection frame on the strip panel.
int selectionFrameLeft(int direction);
inline constexpr int kSelectionFrameTop = 3;

struct SlotPlace {
  int left = 0, top = 0;
  bool operator==(const SlotPlace&) const = default;
};
// Slots 1..8 on the main strip panel, 9..47 on the wide window's panel.
SlotPlace slotPlace(int slot);

// The order in which the strips are painted: from the selection outwards in the direction of
// the scroll. dir 1: main 1..8 then wide 9..47; dir -1: wide 47..9 then main 8..1. The wide
// slots are included only while the wide window is visible.
std::vector<int> paintOrder(int dir, bool wideVisible);

// The new position of a scroll, or nothing when the strip does not move.
std::optional<int> stepRightTarget(int position, int count, int n, int direction, bool wideVisible);
inline std::optional<int> stepLeftTarget(int position, int n) {
  return stepBackTarget(position, n);
}
inline std::optional<int> toFirstTarget(int position) { return firstEntryTarget(position); }
std::optional<int> toLastTarget(int position, int count);
// The last full page of the wide window: the last photo in slot 46.
std::optional<int> toLastWideTarget(int position, int count, int direction);

// One press of the next or previous photo command. When the view shows the photo at the
// selection, the selection moves (panorama modes move by a whole group unless bit 0 of shift
// is set); when it shows another photo, the view just catches up with the selection.
struct PhotoStep {
  bool moved = false;  // position changed: store it and redraw the strips
  int position = 0;    // the new position
  bool show = false;   // show the photo at position
  bool operator==(const PhotoStep&) const = default;
};
struct PhotoStepInput {
  const PhotoList* list = nullptr;
  std::string displayedName;  // empty when no photo is displayed
  int direction = 1;
  int panoramaMode = 0;  // 0 single, 1 and 2 two photos, 3 four photos
  int shift = 0;         // bit 0: Shift held
};
PhotoStep nextPhotoStep(const PhotoStepInput& in);
PhotoStep previousPhotoStep(const PhotoStepInput& in);

}  // namespace lumika
