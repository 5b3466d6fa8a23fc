#pragma once
// Drives a modal window from inside its own event loop: the action runs once the window is
// up; a window still open a few seconds later is closed with a test failure, so that a
// broken key binding fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lumika::test {

inline void onModalWindow(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
      ADD_FAILURE() << "no modal window is shown";
      return;
    }
    QPointer<QWidget> guard(window);
    action(window);
    QTimer::singleShot(3000, [guard] {
      if (guard && guard->isVisible()) {
        ADD_FAILURE() << "the modal window stayed open";
        if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->done(-1);
      }
    });
  });
}

}  // namespace lumika::test
