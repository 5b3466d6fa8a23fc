#include "ui/shell/qt_prompter.h"

#include <QApplication>

#include "platform/dialog_parent.h"
#include "ui/shell/kakunin_form.h"
#include "ui/shell/print_form.h"
#include "ui/shell/select_form.h"

namespace lumika {

QWidget* QtPrompter::anchor() const {
  if (QWidget* active = QApplication::activeWindow(); active != nullptr) return active;
  return mainWindow_.data();
}

// Each window is made when it opens and released when it closes. It is centred on the active
// window (or the main one) and belongs to the window the user works in, so that it stays above
// it: also above the full screen when the program is not the active one.

void QtPrompter::ShowMessageLines(const MessageLines& lines) {
  TPrintForm form(dialogParent(mainWindow_.data()));
  form.setLines(lines);
  form.showCentredOn(anchor());
}

int QtPrompter::AskYesNo(const MessageLines& lines) {
  TKakuninForm form(dialogParent(mainWindow_.data()));
  form.setLines(lines);
  return form.showCentredOn(anchor());
}

int QtPrompter::AskChoice(const MessageLines& lines, const std::vector<std::string>& captions) {
  TSelectForm form(dialogParent(mainWindow_.data()));
  form.setLines(lines);
  form.setChoices(captions);
  return form.showCentredOn(anchor());
}

}  // namespace lumika
