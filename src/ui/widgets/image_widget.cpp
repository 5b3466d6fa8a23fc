/*
 * TImage paints either a Bitmap it does not own or its own QImage at its top-left corner. The
 * shown_ flag gates painting: pictureChanged sets it and clearPicture clears it.
 */
#include "ui/widgets/image_widget.h"

#include <QPainter>

namespace lumika {

TImage::TImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void TImage::resetPicture(int width, int height, QColor fill) {
  picture_ = QImage(width, height, QImage::Format_RGB32);
  picture_.fill(fill);
  pictureChanged();
}

void TImage::setBitmapSource(const Bitmap* bitmap) {
  bitmap_ = bitmap;
  update();
}

void TImage::clearPicture() {
  shown_ = false;
  update();
}

void TImage::pictureChanged() {
  shown_ = true;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter painter(this);
  // A set Bitmap source wins even when empty; it then paints nothing rather than the own picture.
  if (bitmap_) {
    if (!bitmap_->empty()) painter.drawImage(0, 0, bitmap_->view());
  } else if (!picture_.isNull()) {
    painter.drawImage(0, 0, picture_);
  }
}

}  // namespace lumika
