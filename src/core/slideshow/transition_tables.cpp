#include "core/slideshow/transition_tables.h"

#include <algorithm>

namespace lumika {
namespace {

// An index outside a table takes the row marked standard.
int Row(const int (&table)[5], int index, int standard) {
  return index >= 0 && index < 5 ? table[index] : table[standard];
}

}  // namespace

int StarSandRefreshCount(int speedIndex) {
  static constexpr int kRefreshes[5] = {10, 50, 100, 500, 1000};
  return Row(kRefreshes, speedIndex, 2);
}

int WipeStripWidth(int speedIndex) {
  static constexpr int kWidths[5] = {12, 6, 3, 2, 1};
  return Row(kWidths, speedIndex, 3);
}

int FadeStepCount(int speedIndex) {
  static constexpr int kSteps[5] = {8, 16, 32, 64, 128};
  return Row(kSteps, speedIndex, 2);
}

WipeDirection WipeDirectionOf(int index) {
  switch (index) {
    case 1:
      return WipeDirection::FromRight;
    case 2:
      return WipeDirection::FromTop;
    case 3:
      return WipeDirection::FromBottom;
    default:
      return WipeDirection::FromLeft;
  }
}

FadeMode FadeModeOf(int index) {
  switch (index) {
    case 0:
      return FadeMode::OutAndIn;
    case 2:
      return FadeMode::InOnly;
    case 3:
      return FadeMode::OutOnly;
    default:
      return FadeMode::OutThenIn;
  }
}

int WipeStepCount(int extent, int width) { return (extent + width - 1) / width + 1; }

Span WipeStrip(WipeDirection direction, int extent, int width, int k) {
  if (direction == WipeDirection::FromLeft || direction == WipeDirection::FromTop) {
    const int begin = std::min(k * width, extent - 1);
    return {begin, std::min(begin + width, extent)};
  }
  const int last = std::max(extent - 1 - k * width, 0);
  return {std::max(last - width, -1) + 1, last + 1};
}

}  // namespace lumika
