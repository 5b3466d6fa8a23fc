#pragma once
// The help window: a long-lived, modeless window that shows one of the shipped help texts
// under a pale-yellow title panel. Esc or 閉じる hides it; it keeps its place for the next show.
#include <QWidget>
#include <string>

#include "core/session/help_topics.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumika {

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  // dataDir: the program's data folder; mainWindow: the window the first show is centred on.
  THelpForm(std::string dataDir, QWidget* mainWindow, QWidget* parent = nullptr);

  // Loads the topic's text and shows the window. The first-use topic, when it is already
  // shown, only brings the window up so the reader keeps their place. A text that cannot be
  // read is reported in an error box and changes nothing.
  void ShowHelpTopic(HelpTopic topic);

  QLabel* HelpLbl;
  QPushButton* TojiruBtn;
  QPlainTextEdit* HelpMem;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void bringUp();
  void pullOntoScreen();

  std::string dataDir_;
  QWidget* mainWindow_;
  bool shownBefore_ = false;
};

}  // namespace lumika
