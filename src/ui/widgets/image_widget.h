#pragma once
// An image control: paints its picture 1:1 at its top-left corner. The picture is either the
// control's own QImage or a Bitmap kept elsewhere (the photo view paints the render target).
#include <QImage>
#include <QWidget>

#include "core/viewing/bitmap.h"

namespace lumika {

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);

  // The control's own picture; call update() after drawing into it.
  QImage& picture() { return picture_; }
  // Makes a new own picture of the given size filled with one colour.
  void resetPicture(int width, int height, QColor fill);

  // Paints `bitmap` instead of the own picture (nullptr: back to the own picture).
  void setBitmapSource(const Bitmap* bitmap);
  // Shows nothing until the next pictureChanged(); the window's colour shows through.
  void clearPicture();
  // The picture's contents changed: repaint.
  void pictureChanged();
  bool pictureShown() const { return shown_; }
  // The pointer's shape while the picture is dragged (a drag of the view pans a zoomed photo).
  void setDragCursor(Qt::CursorShape shape) { dragCursor_ = shape; }
  Qt::CursorShape dragCursor() const { return dragCursor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  const Bitmap* bitmap_ = nullptr;
  bool shown_ = true;
  Qt::CursorShape dragCursor_ = Qt::ArrowCursor;
};

}  // namespace lumika
