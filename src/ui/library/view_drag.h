#pragma once
// Dragging the big view: the displayed photo is carried onto a folder of the tree, where it
// is moved. The drag is marked with this process, so that a drag from another window of the
// program is not taken for this window's photo.
#include <QString>

class QMimeData;

namespace lumika {

inline const QString kViewPhotoMimeType = QStringLiteral("application/x-lumika-view-photo");

QMimeData* makeViewDragData();
// True for the data of a drag of this process's view.
bool isViewDrag(const QMimeData* data);

}  // namespace lumika
