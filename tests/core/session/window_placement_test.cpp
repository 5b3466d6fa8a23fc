#include "core/session/window_placement.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(MainWindowPlacement, PullsTheWholeWindowOntoTheScreenWithTopNotAboveMinusFour) {
  struct Case {
    WindowPos stored;
    WindowPos expected;
  };
  // A 1016x697 window on a 1280x1024 screen.
  for (const Case& c : {Case{{100, 100}, {100, 100}}, Case{{900, 50}, {264, 50}},
                        Case{{10, 900}, {10, 327}}, Case{{-50, -10}, {0, -4}},
                        Case{{-50, -3}, {0, -3}}, Case{{5000, 5000}, {264, 327}}}) {
    EXPECT_EQ(placeMainWindow(c.stored, 1016, 697, 1280, 1024), c.expected)
        << c.stored.left << "," << c.stored.top;
  }
  // A window larger than the screen keeps its left edge visible.
  EXPECT_EQ(placeMainWindow({0, 0}, 1240, 900, 1024, 768), (WindowPos{0, -4}));
}

}  // namespace
}  // namespace lumika
