#pragma once
// Geometry of the three small modal windows (message, confirmation, selection): their
// client size for n text lines, where the lines and buttons sit, and where the window goes
// on the screen. Pure arithmetic, shared by the forms and their tests.

namespace lumika {

enum class MessageWindowKind { kMessage, kConfirmation, kSelection };

// A window rectangle in screen pixels.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

inline constexpr int kMessageButtonWidth = 70;
inline constexpr int kMessageButtonHeight = 23;
inline constexpr int kLineLabelLeft = 12;
inline constexpr int kMaxSelectionButtons = 5;

// Number of line labels of the window: 12 for the message window, 8 for the others.
int maxMessageLines(MessageWindowKind kind);

int messageClientWidth(MessageWindowKind kind);
// Client height for n lines (n as given; callers keep it within 1..maxMessageLines).
int messageClientHeight(MessageWindowKind kind, int lineCount);
// Top of the window's buttons for n lines.
int messageButtonTop(MessageWindowKind kind, int lineCount);
inline Size messageClientSize(MessageWindowKind kind, int lineCount) {
  return {messageClientWidth(kind), messageClientHeight(kind, lineCount)};
}

// Top of line label i (1-based).
int lineLabelTop(int line);

// Left of the single close button of the message window and of the two confirmation buttons.
inline constexpr int kTojiruBtnLeft = 368;
inline constexpr int kHaiBtnLeft = 295;
inline constexpr int kIieBtnLeft = 368;
// Left of the selection window's button for choice j (1..5); choice 1 is the rightmost.
int selectionButtonLeft(int choice);

// Pulls a window back onto `screen`: first its right and bottom edges, then its left and
// top edges, which win when the window is larger than the screen.
Rect clampToScreen(const Rect& window, const Rect& screen);

// Centres a window of the given size on `active` and pulls it back onto `screen`.
Rect centreAndClamp(const Rect& active, Size size, const Rect& screen);

}  // namespace lumika
