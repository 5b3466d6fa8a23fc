#pragma once
// Dragging a thumbnail of the main strip. The drag carries the list entry of its slot under a
// type of this program's own; the entry is marked with this process, so that a thumbnail
// dragged from another window of the program is not taken for an entry of this list. Dropped
// on its own slot or on the name tag it chooses the photo; dropped on a node of the folder
// tree it is handed to the folder panel. ThumbStrip's drag members are in thumb_drag.cpp.
#include <QString>
#include <optional>

class QMimeData;

namespace lumika {

inline const QString kThumbEntryMimeType = QStringLiteral("application/x-lumika-thumbnail-entry");

// The data of a drag of entry (1-based list index).
QMimeData* makeThumbDragData(int entry);

// The entry a drag carries; nullopt for any other data, a drag from another process or an
// entry below 1.
std::optional<int> thumbDragEntry(const QMimeData* data);

}  // namespace lumika
