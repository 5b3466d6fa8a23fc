#include "ui/widgets/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/session/message_geometry.h"

namespace lumika {

void centreDialogOn(QWidget* dialog, QWidget* anchor) {
  if (anchor == nullptr) return;
  QWidget* window = anchor->window();
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // The dialog has no frame before it is shown; the anchor's frame is the likely one.
  const QSize extra = window->frameGeometry().size() - window->size();
  const Size size{dialog->width() + extra.width(), dialog->height() + extra.height()};
  const QRect f = window->frameGeometry();
  const QRect a = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
  const Rect target = centreAndClamp(Rect{f.left(), f.top(), f.width(), f.height()}, size,
                                     Rect{a.left(), a.top(), a.width(), a.height()});
  dialog->move(target.left, target.top);
}

}  // namespace lumika
