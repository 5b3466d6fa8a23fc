#pragma once
// A prompter for tests: records every window's lines and answers from a script.
#include <deque>

#include "core/services/prompter.h"

namespace lumika::test {

struct ShownWindow {
  enum Kind { kMessage, kYesNo, kChoice } kind;
  MessageLines lines;
  std::vector<std::string> captions;
};

class ScriptedPrompter : public Prompter {
 public:
  void ShowMessageLines(const MessageLines& lines) override;
  int AskYesNo(const MessageLines& lines) override;
  int AskChoice(const MessageLines& lines, const std::vector<std::string>& captions) override;

  std::deque<int> answers;  // taken in order by AskYesNo/AskChoice; empty = 2 (no) / 0
  std::vector<ShownWindow> shown;
};

}  // namespace lumika::test
