#pragma once
// How the program talks to the user: the message window (up to 12 lines), the yes/no
// confirmation window and the selection window (up to 8 lines each). The forms show the
// real windows; tests use a scripted prompter that records the lines and answers.
#include <string>
#include <vector>

namespace lumika {

using MessageLines = std::vector<std::string>;

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows 1..12 lines and waits until the window is closed.
  virtual void ShowMessageLines(const MessageLines& lines) = 0;
  // Shows 1..8 lines; 1 = yes, 2 = no (any other close).
  virtual int AskYesNo(const MessageLines& lines) = 0;
  // Shows 1..8 lines and 1..5 buttons; the button pressed (1..k) or 0 when closed.
  virtual int AskChoice(const MessageLines& lines, const std::vector<std::string>& captions) = 0;
};

}  // namespace lumika
