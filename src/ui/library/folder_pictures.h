#pragma once
// The pictures of the folder trees (16x16): a closed and an open folder, a closed and an open
// archive, by the FolderImage index of a node.
#include <QPixmap>

namespace lumika {

QPixmap folderPicture(int image);

}  // namespace lumika
