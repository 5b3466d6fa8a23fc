#pragma once
// The program's dialogs stand on the dark green of the main window.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace lumika {

// Dark green background, filled; with whiteText the labels' default colour becomes white.
inline void paintFormGreen(QWidget& form, bool whiteText = false) {
  QPalette pal = form.palette();
  pal.setColor(QPalette::Window, QColor(0, 128, 0));
  if (whiteText) pal.setColor(QPalette::WindowText, Qt::white);
  form.setPalette(pal);
  form.setAutoFillBackground(true);
}

}  // namespace lumika
