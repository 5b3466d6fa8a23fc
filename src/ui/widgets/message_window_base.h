#pragma once
// What the message, confirmation and selection windows share: a fixed-size green dialog
// with white bold line labels M1Lbl.., sized for the lines shown, centred on the window that
// is active when it opens and pulled onto the screen, shown modally.
#include <QDialog>
#include <QList>

#include "core/session/message_geometry.h"
#include "core/services/prompter.h"

class QLabel;
class QPushButton;

namespace lumika {

class MessageWindowBase : public QDialog {
  Q_OBJECT
 public:
  // Shows the lines (at most as many as the window has labels) and lays the window out.
  void setLines(const MessageLines& lines);
  int shownLineCount() const { return lineCount_; }
  QLabel* lineLabel(int line) const { return labels_.value(line - 1); }

  // Centres the window on `anchor` (nothing to centre on when null), runs it modally and,
  // after it closes, repaints the window that is active then. Returns the dialog's result.
  int showCentredOn(QWidget* anchor);

 protected:
  MessageWindowBase(MessageWindowKind kind, const QString& caption, QWidget* parent);
  // Creates one of the 70x23 buttons of the window.
  QPushButton* addButton(const QString& objectName, const QString& text);
  // Moves the buttons to the given top after the line count changed.
  virtual void placeButtons(int top) = 0;
  // The window comes up above the others and takes the keyboard focus.
  void showEvent(QShowEvent* event) override;

 private:
  MessageWindowKind kind_;
  QList<QLabel*> labels_;
  int lineCount_ = 0;
};

}  // namespace lumika
