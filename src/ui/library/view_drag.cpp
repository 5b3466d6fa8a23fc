/*
 * Marks view drags with this process's id, written as decimal text under the view-photo MIME type.
 * isViewDrag accepts only data whose text parses and equals the current pid.
 */
#include "ui/library/view_drag.h"

#include <unistd.h>

#include <QByteArray>
#include <QMimeData>

namespace lumika {

QMimeData* makeViewDragData() {
  auto* data = new QMimeData;
  data->setData(kViewPhotoMimeType, QByteArray::number(static_cast<qint64>(getpid())));
  return data;
}

bool isViewDrag(const QMimeData* data) {
  if (!data || !data->hasFormat(kViewPhotoMimeType)) return false;
  bool ok = false;
  const qint64 pid = data->data(kViewPhotoMimeType).toLongLong(&ok);
  return ok && pid == static_cast<qint64>(getpid());
}

}  // namespace lumika
