#include "ui/shell/qt_prompter.h"

#include <QApplication>

#include "ui/shell/kakunin_form.h"
#include "ui/shell/print_form.h"
#include "ui/shell/select_form.h"

namespace lumika {

QWidget* QtPrompter::anchor() const {
  if (QWidget* active = QApplication::activeWindow(); active != nullptr) return active;
  return mainWindow_.data();
}

// Each window is made when it opens and released when it closes; it is a child of the window
// it is centred on, so that it stays above it.

void QtPrompter::ShowMessageLines(const MessageLines& lines) {
  QWidget* over = anchor();
  TPrintForm form(over);
  form.setLines(lines);
  form.showCentredOn(over);
}

int QtPrompter::AskYesNo(const MessageLines& lines) {
  QWidget* over = anchor();
  TKakuninForm form(over);
  form.setLines(lines);
  return form.showCentredOn(over);
}

int QtPrompter::AskChoice(const MessageLines& lines, const std::vector<std::string>& captions) {
  QWidget* over = anchor();
  TSelectForm form(over);
  form.setLines(lines);
  form.setChoices(captions);
  return form.showCentredOn(over);
}

}  // namespace lumika
