#include "ui/widgets/qt_prompter.h"

#include <QApplication>

#include "core/services/problem_text.h"
#include "platform/dialog_parent.h"
#include "ui/widgets/kakunin_form.h"
#include "ui/widgets/print_form.h"
#include "ui/widgets/select_form.h"

namespace lumika {

namespace {

// A line that is, or ends in, the system's text for an error number says it in Japanese, after
// what it names (unless the line before names it already).
MessageLines japaneseLines(const MessageLines& lines) {
  MessageLines out;
  for (const std::string& line : lines) {
    const auto reason = errnoReasonOf(line);
    if (!reason) {
      out.push_back(line);
      continue;
    }
    if (!reason->subject.empty() && (out.empty() || out.back() != reason->subject))
      out.push_back(reason->subject);
    out.push_back(reason->sentence);
  }
  return out;
}

}  // namespace

QWidget* QtPrompter::anchor() const {
  if (QWidget* active = QApplication::activeWindow(); active != nullptr) return active;
  return mainWindow_.data();
}

// Each window is made when it opens and released when it closes. It is centred on the active
// window (or the main one) and belongs to the window the user works in, so that it stays above
// it: also above the full screen when the program is not the active one.

void QtPrompter::ShowMessageLines(const MessageLines& lines) {
  TPrintForm form(dialogParent(mainWindow_.data()));
  form.setLines(japaneseLines(lines));
  form.showCentredOn(anchor());
}

int QtPrompter::AskYesNo(const MessageLines& lines) {
  TKakuninForm form(dialogParent(mainWindow_.data()));
  form.setLines(japaneseLines(lines));
  return form.showCentredOn(anchor());
}

int QtPrompter::AskChoice(const MessageLines& lines, const std::vector<std::string>& captions) {
  TSelectForm form(dialogParent(mainWindow_.data()));
  form.setLines(japaneseLines(lines));
  form.setChoices(captions);
  return form.showCentredOn(anchor());
}

}  // namespace lumika
