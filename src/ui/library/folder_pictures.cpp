/*
 * Paints the 16x16 pictures of the folder trees on a transparent pixmap. The index decides the
 * body colour (brown for archives, yellow for folders), whether a lighter opened flap is drawn
 * over the body, and whether a zipper is added.
 */
#include "ui/library/folder_pictures.h"

#include <QPainter>
#include <QPolygon>

#include "core/library/folder_tree.h"

namespace lumika {

QPixmap folderPicture(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // Any index from kArchiveImage up counts as an archive, so both archive images get the brown
  // body and the zipper.
  const bool archive = image >= kArchiveImage;
  const bool open = image == kFolderOpenImage || image == kArchiveOpenImage;
  const QColor body = archive ? QColor(176, 120, 64) : QColor(240, 200, 64);
  p.setPen(QColor(96, 64, 0));
  p.setBrush(body.darker(115));
  p.drawRect(1, 3, 6, 2);  // the tab
  p.setBrush(body);
  if (open) {
    p.drawRect(1, 5, 13, 9);
    p.setBrush(body.lighter(125));
    p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
  } else {
    p.drawRect(1, 5, 13, 9);
  }
  if (archive) {  // a zipper down the middle
    p.setPen(Qt::black);
    for (int y = 6; y < 14; y += 2) p.drawLine(7, y, 8, y);
  }
  return pixmap;
}

}  // namespace lumika
