/*
 * Turns the dialog's stored indexes into rows of small fixed tables, taking a standard row for any
 * index outside a list, and works out which strip each page-wipe step copies.
 */
#include "core/slideshow/transition_tables.h"

#include <algorithm>

namespace lumika {
namespace {

// An index outside a list of `rows` items takes the row marked standard.
int Row(int index, int rows, int standard) { return index >= 0 && index < rows ? index : standard; }

}  // namespace

int StarSandSpeedRow(int index) { return Row(index, 5, 2); }
int WipeSpeedRow(int index) { return Row(index, 5, 3); }
int FadeSpeedRow(int index) { return Row(index, 5, 2); }
int WipeDirectionRow(int index) { return Row(index, 4, 0); }
int FadeModeRow(int index) { return Row(index, 4, 1); }

int StarSandRefreshCount(int speedIndex) {
  static constexpr int kRefreshes[5] = {10, 50, 100, 500, 1000};
  return kRefreshes[StarSandSpeedRow(speedIndex)];
}

int WipeStripWidth(int speedIndex) {
  static constexpr int kWidths[5] = {12, 6, 3, 2, 1};
  return kWidths[WipeSpeedRow(speedIndex)];
}

int FadeStepCount(int speedIndex) {
  static constexpr int kSteps[5] = {8, 16, 32, 64, 128};
  return kSteps[FadeSpeedRow(speedIndex)];
}

WipeDirection WipeDirectionOf(int index) {
  static constexpr WipeDirection kDirections[4] = {
      WipeDirection::FromLeft, WipeDirection::FromRight, WipeDirection::FromTop,
      WipeDirection::FromBottom};
  return kDirections[WipeDirectionRow(index)];
}

FadeMode FadeModeOf(int index) {
  static constexpr FadeMode kModes[4] = {FadeMode::OutAndIn, FadeMode::OutThenIn,
                                         FadeMode::InOnly, FadeMode::OutOnly};
  return kModes[FadeModeRow(index)];
}

// A rounded-up count of strips, plus one for the repeated outermost strip: extent 10, width 3
// gives 4 + 1 = 5.
int WipeStepCount(int extent, int width) { return (extent + width - 1) / width + 1; }

Span WipeStrip(WipeDirection direction, int extent, int width, int k) {
  if (direction == WipeDirection::FromLeft || direction == WipeDirection::FromTop) {
    // Clamping to extent - 1 keeps the repeated last step in range: extent 10, width 3, step 4
    // gives 12, clamped to 9, so {9, 10}.
    const int begin = std::min(k * width, extent - 1);
    return {begin, std::min(begin + width, extent)};
  }
  // From the far edge, last is the final column of strip k, kept at 0 or more: extent 10, width 3
  // gives {7, 10} at step 0 and {0, 1} at steps 3 and 4.
  const int last = std::max(extent - 1 - k * width, 0);
  return {std::max(last - width, -1) + 1, last + 1};
}

}  // namespace lumika
