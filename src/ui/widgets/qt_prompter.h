#pragma once
// The real prompter: shows the message, confirmation and selection windows, centred on the
// window that is active when they open, or on the main window when none is.
#include <QPointer>
#include <QWidget>

#include "core/services/prompter.h"

namespace lumika {

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* mainWindow = nullptr) : mainWindow_(mainWindow) {}
  void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

  void ShowMessageLines(const MessageLines& lines) override;
  int AskYesNo(const MessageLines& lines) override;
  int AskChoice(const MessageLines& lines, const std::vector<std::string>& captions) override;

 private:
  QWidget* anchor() const;

  QPointer<QWidget> mainWindow_;
};

}  // namespace lumika
