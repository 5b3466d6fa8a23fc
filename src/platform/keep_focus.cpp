/*
 * keepKeyboardFocus attaches a FocusKeeper to the dialog, which owns it. The keeper watches the
 * dialog and its parent's top-level window. When the dialog is shown, or that window is activated,
 * it raises and activates the dialog one event-loop turn later.
 */
#include "platform/keep_focus.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lumika {

namespace {

class FocusKeeper : public QObject {
 public:
  explicit FocusKeeper(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
    dialog->installEventFilter(this);
    if (QWidget* parent = dialog->parentWidget()) {
      owner_ = parent->window();
      owner_->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool ownerActivated = watched == owner_ && event->type() == QEvent::WindowActivate;
    const bool shown = watched == dialog_ && event->type() == QEvent::Show;
    if (ownerActivated || shown) {
      // After the event: the activation being handled now has to be over first.
      QTimer::singleShot(0, dialog_, [dialog = dialog_] {
        // Nothing is done once the dialog is hidden or already active, so repeated events cost
        // nothing.
        if (!dialog->isVisible() || dialog->isActiveWindow()) return;
        dialog->raise();
        dialog->activateWindow();
      });
    }
    return false;
  }

 private:
  QWidget* dialog_;
  QPointer<QWidget> owner_;
};

}  // namespace

void keepKeyboardFocus(QWidget* dialog) { new FocusKeeper(dialog); }

}  // namespace lumika
