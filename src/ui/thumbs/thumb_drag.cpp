#include "ui/thumbs/thumb_drag.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "core/session/main_session.h"
#include "core/thumbs/strip_model.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/main_frame.h"
#include "ui/thumbs/thumb_strip.h"

namespace lumika {

// The payload is "<process id> <entry> <path>": two numbers in ASCII digits, then the path's
// bytes to the end (a path may hold spaces).
QMimeData* makeThumbDragData(int entry, const std::string& path) {
  auto* data = new QMimeData;
  data->setData(kThumbEntryMimeType, QByteArray::number(static_cast<qint64>(getpid())) + ' ' +
                                         QByteArray::number(entry) + ' ' +
                                         QByteArray(path.data(), static_cast<qsizetype>(path.size())));
  return data;
}

std::optional<ThumbDragItem> thumbDragItem(const QMimeData* data) {
  if (!data || !data->hasFormat(kThumbEntryMimeType)) return std::nullopt;
  const QByteArray payload = data->data(kThumbEntryMimeType);
  const qsizetype first = payload.indexOf(' ');
  const qsizetype second = first < 0 ? -1 : payload.indexOf(' ', first + 1);
  if (second < 0) return std::nullopt;
  bool pidOk = false;
  bool entryOk = false;
  const qint64 pid = payload.left(first).toLongLong(&pidOk);
  const int entry = payload.mid(first + 1, second - first - 1).toInt(&entryOk);
  const QByteArray path = payload.mid(second + 1);
  if (!pidOk || !entryOk || pid != static_cast<qint64>(getpid()) || entry < 1 || path.isEmpty())
    return std::nullopt;
  return ThumbDragItem{entry, path.toStdString()};
}

}  // namespace lumika

// --- Dragging a thumbnail of the main strip ---------------------------------------------------

namespace lumika {

QImage ThumbStrip::dragPicture(int slot) const {
  TImage* img = slotImage(slot);
  if (!img) return {};
  QImage picture = img->picture().copy();
  if (slot == labelledSlot_ && !savedBand_.isNull()) {
    QPainter p(&picture);
    p.drawImage(0, kNameBandTop, savedBand_);
  }
  return picture;
}

void ThumbStrip::maybeStartDrag(const QMouseEvent* event) {
  if (pressedSlot_ == 0 || dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->globalPosition().toPoint();
  if ((at - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
  const QPoint inSlot = slotImage(pressedSlot_)->mapFromGlobal(pressPoint_);
  dragThumbnail(pressedSlot_, QPoint(std::clamp(inSlot.x(), 0, kThumbWidth - 1),
                                     std::clamp(inSlot.y(), 0, kThumbHeight - 1)));
}

void ThumbStrip::dragThumbnail(int slot, QPoint hotSpot) {
  // An empty slot has nothing to drag; its release still ends the press as a click.
  if (!slotHasPhoto(session_.list, slot, direction())) return;
  const int entry = slotEntry(session_.list.position, slot, direction());
  const std::string path = session_.list.entryPath(entry);
  // Qt deletes the drag when it is over; until then the slot owns it.
  auto* drag = new QDrag(slotImage(slot));
  drag->setMimeData(makeThumbDragData(entry, path));
  drag->setPixmap(QPixmap::fromImage(dragPicture(slot)));
  drag->setHotSpot(hotSpot);
  dragging_ = true;
  droppedOnSource_ = false;
  execDrag(*drag);
  dragging_ = false;
  pressedSlot_ = 0;  // the release that ended the drag selects nothing more
  // Dropped on its own slot or on the name tag: the click that chooses the photo, as long as
  // the slot still shows it (the list may have been scanned again meanwhile).
  if (droppedOnSource_ && form_.commandAllowed() && slotHasPhoto(session_.list, slot, direction()) &&
      session_.list.entryPath(slotEntry(session_.list.position, slot, direction())) == path)
    selectSlot(slot);
  droppedOnSource_ = false;
}

bool ThumbStrip::stripDragEvent(QWidget* widget, QEvent* event) {
  const bool source = pressedSlot_ != 0 && widget == slotImage(pressedSlot_);
  if (!source && slotOf(widget) == 0 && widget != ui_.NameImg) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const bool ours = dragging_ && (source || widget == ui_.NameImg) &&
                    thumbDragItem(drop->mimeData()).has_value();
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (ours)
        drop->acceptProposedAction();
      else
        drop->ignore();
      return true;
    case QEvent::Drop:
      if (!ours) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      droppedOnSource_ = true;
      return true;
    default:
      return false;
  }
}

}  // namespace lumika
