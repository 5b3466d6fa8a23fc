#pragma once
// Dragging a thumbnail of the main strip. The drag carries the list entry of its slot and the
// path of its photo under a type of this program's own; it is marked with this process, so
// that a thumbnail dragged from another window of the program is not taken for an entry of
// this list. The path is what a drop moves: the list may be scanned again while the drag is
// under way (a change in the folder), and then the entry may name another photo. Dropped on
// its own slot or on the name tag it chooses the photo; dropped on a node of the folder tree
// it is handed to the folder panel. ThumbStrip's drag members are in thumb_drag.cpp.
#include <QString>
#include <optional>
#include <string>

class QMimeData;

namespace lumika {

inline const QString kThumbEntryMimeType = QStringLiteral("application/x-lumika-thumbnail-entry");

struct ThumbDragItem {
  int entry = 0;     // 1-based list index when the drag began
  std::string path;  // the photo's path (its bytes as they are on disk)
};

// The data of a drag of entry (1-based list index) whose photo is path.
QMimeData* makeThumbDragData(int entry, const std::string& path);

// What a drag carries; nullopt for any other data, a drag from another process, an entry
// below 1 or no path.
std::optional<ThumbDragItem> thumbDragItem(const QMimeData* data);

}  // namespace lumika
