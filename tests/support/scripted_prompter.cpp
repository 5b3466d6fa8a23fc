/*
 * Records every window shown, in order. Answers questions from the front of the answers queue,
 * falling back to a fixed reply when the queue is empty.
 */
#include "support/scripted_prompter.h"

namespace lumika::test {

void ScriptedPrompter::ShowMessageLines(const MessageLines& lines) {
  shown.push_back({ShownWindow::kMessage, lines, {}});
}

int ScriptedPrompter::AskYesNo(const MessageLines& lines) {
  shown.push_back({ShownWindow::kYesNo, lines, {}});
  if (answers.empty()) return 2;
  int a = answers.front();
  answers.pop_front();
  // Only a scripted 1 counts as yes; any other answer, or none, gives 2.
  return a == 1 ? 1 : 2;
}

int ScriptedPrompter::AskChoice(const MessageLines& lines,
                                const std::vector<std::string>& captions) {
  shown.push_back({ShownWindow::kChoice, lines, captions});
  if (answers.empty()) return 0;
  int a = answers.front();
  answers.pop_front();
  // The scripted choice is returned unchecked against the captions.
  return a;
}

}  // namespace lumika::test
