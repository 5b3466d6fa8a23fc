#pragma once
// A button of a dialog at its fixed place. It is never pressed by Enter unless the dialog makes
// it the default button.
#include <QPushButton>
#include <QRect>
#include <QString>

namespace lumika {

inline QPushButton* dialogButton(QWidget* parent, const QString& name, const QString& text,
                                 QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setGeometry(place);
  b->setAutoDefault(false);
  return b;
}

}  // namespace lumika
