/*
 * Computes the layout of the three modal windows from the window kind and line count alone. Each
 * text line adds 24 pixels, so client heights, button tops and label tops all grow linearly with
 * the line count. centreAndClamp builds a rectangle centred on the active window and hands it to
 * clampToScreen to place the finished window on the screen.
 */
#include "core/session/message_geometry.h"

#include <algorithm>

namespace lumika {

int maxMessageLines(MessageWindowKind kind) { return kind == MessageWindowKind::kMessage ? 12 : 8; }

int messageClientWidth(MessageWindowKind kind) {
  switch (kind) {
    case MessageWindowKind::kMessage:
      return 443;
    case MessageWindowKind::kConfirmation:
      return 442;
    case MessageWindowKind::kSelection:
      return 387;
  }
  // Reached only by a value outside the three enumerators; it falls back to the message window's
  // width.
  return 443;
}

int messageClientHeight(MessageWindowKind kind, int lineCount) {
  switch (kind) {
    case MessageWindowKind::kMessage:
      // Example: three lines give 24*3+40 = 112.
      return 24 * lineCount + 40;
    case MessageWindowKind::kConfirmation:
      return 24 * lineCount + 38;
    case MessageWindowKind::kSelection:
      return 24 * lineCount + 41;
  }
  return 24 * lineCount + 40;
}

int messageButtonTop(MessageWindowKind kind, int lineCount) {
  return kind == MessageWindowKind::kConfirmation ? 24 * lineCount + 10 : 24 * lineCount + 11;
}

int lineLabelTop(int line) { return 10 + 24 * (line - 1); }

int selectionButtonLeft(int choice) {
  static constexpr int kLefts[kMaxSelectionButtons] = {309, 237, 165, 93, 21};
  // Choices are clamped to 1..5 before indexing, so choice 0 gets 309 and choice 9 gets 21.
  return kLefts[std::clamp(choice, 1, kMaxSelectionButtons) - 1];
}

Rect clampToScreen(const Rect& window, const Rect& screen) {
  int left = window.left;
  int top = window.top;
  const int maxLeft = screen.left + screen.width - window.width;
  const int maxTop = screen.top + screen.height - window.height;
  if (left > maxLeft) left = maxLeft;
  if (top > maxTop) top = maxTop;
  left = std::max(left, screen.left);
  top = std::max(top, screen.top);
  return {left, top, window.width, window.height};
}

Rect centreAndClamp(const Rect& active, Size size, const Rect& screen) {
  const Rect centred{active.left + active.width / 2 - size.width / 2,
                     active.top + active.height / 2 - size.height / 2, size.width, size.height};
  return clampToScreen(centred, screen);
}

}  // namespace lumika
