/*
 * Checks the geometry of message, confirmation and selection windows: client size and button top
 * as a function of line count, the label and button lefts, and how a window is centred on the
 * active window and clamped onto a screen rectangle.
 */
#include "core/session/message_geometry.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

struct WindowCase {
  MessageWindowKind kind;
  int lines;
  int width, height, buttonTop;
};

TEST(MessageGeometry, ClientSizeAndButtonTopFollowTheLineCount) {
  // Each extra line adds 24 to the height in all three kinds (message 64 at one line, 136 at
  // four), and the button top stays 29, 28 or 30 above the bottom for message, confirmation and
  // selection.
  const WindowCase cases[] = {
      {MessageWindowKind::kMessage, 1, 443, 64, 35},
      {MessageWindowKind::kMessage, 4, 443, 136, 107},
      {MessageWindowKind::kMessage, 12, 443, 328, 299},
      {MessageWindowKind::kConfirmation, 1, 442, 62, 34},
      {MessageWindowKind::kConfirmation, 8, 442, 230, 202},
      {MessageWindowKind::kSelection, 1, 387, 65, 35},
      {MessageWindowKind::kSelection, 8, 387, 233, 203},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", n " << c.lines);
    EXPECT_EQ(messageClientSize(c.kind, c.lines), (Size{c.width, c.height}));
    EXPECT_EQ(messageButtonTop(c.kind, c.lines), c.buttonTop);
    // The buttons always end inside the window, with the same margin below them.
    EXPECT_LE(c.buttonTop + kMessageButtonHeight, c.height);
  }
  EXPECT_EQ(maxMessageLines(MessageWindowKind::kMessage), 12);
  EXPECT_EQ(maxMessageLines(MessageWindowKind::kConfirmation), 8);
  EXPECT_EQ(maxMessageLines(MessageWindowKind::kSelection), 8);
}

TEST(MessageGeometry, LinesAndSelectionButtons) {
  // Label tops step by 24: 10 + 11 * 24 = 274.
  EXPECT_EQ(lineLabelTop(1), 10);
  EXPECT_EQ(lineLabelTop(12), 274);
  // Selection buttons run right to left, 72 apart, starting at 309.
  const int lefts[] = {309, 237, 165, 93, 21};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(selectionButtonLeft(j), lefts[j - 1]) << j;
  // The rightmost button ends inside the selection window.
  EXPECT_LE(selectionButtonLeft(1) + kMessageButtonWidth,
            messageClientWidth(MessageWindowKind::kSelection));
}

struct PlaceCase {
  const char* what;
  Rect active;
  Size size;
  Rect expected;
};

TEST(MessageGeometry, CentreAndClampPullsTheWindowOntoTheScreen) {
  const Rect screen{0, 0, 1024, 768};
  // The window centre meets the active centre with each half truncated: 100 + 600 / 2 - 443 / 2 =
  // 179. It is then pulled in by the right or bottom edge (1024 - 443 = 581, 768 - 64 = 704) and
  // by the left or top edge, and the left and top edges win when the window is larger than the
  // screen.
  const PlaceCase cases[] = {
      {"centred", {100, 100, 600, 400}, {443, 64}, {179, 268, 443, 64}},
      {"odd sizes truncate", {0, 0, 101, 51}, {20, 10}, {40, 20, 20, 10}},
      {"past the right and bottom edges", {900, 700, 400, 300}, {443, 64}, {581, 704, 443, 64}},
      {"past the left and top edges", {-500, -300, 200, 100}, {443, 64}, {0, 0, 443, 64}},
      {"larger than the screen keeps its left top on it",
       {0, 0, 1024, 768},
       {1200, 900},
       {0, 0, 1200, 900}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(centreAndClamp(c.active, c.size, screen), c.expected) << c.what;
  }
}

TEST(MessageGeometry, ClampUsesTheScreensOwnOrigin) {
  // A second monitor to the right of the first.
  const Rect screen{1920, 0, 1280, 1024};
  // Clamping uses the screen's own left of 1920: a left of 100 moves to 1920, 3100 is pulled back
  // to 1920 + 1280 - 400 = 2800, and top 900 to 1024 - 300 = 724.
  EXPECT_EQ(clampToScreen({100, 50, 400, 300}, screen), (Rect{1920, 50, 400, 300}));
  EXPECT_EQ(clampToScreen({3100, 900, 400, 300}, screen), (Rect{2800, 724, 400, 300}));
  EXPECT_EQ(clampToScreen({2000, 100, 400, 300}, screen), (Rect{2000, 100, 400, 300}));
}

}  // namespace
}  // namespace lumika
