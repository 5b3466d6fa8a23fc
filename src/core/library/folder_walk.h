#pragma once
// The walks of the folder keys and the wheel over a tree of FolderNode: the previous folder
// and the next folder in pre-order. Both collapse the nodes they leave behind.
#include "core/library/folder_tree.h"

namespace lumika {

// The previous sibling of node (node is collapsed), else its parent; null for the root.
FolderNode* previousFolderNode(FolderNode* node);
// From the root its first child (null when it has none); else the first child, else the next
// sibling, else the next sibling of the nearest ancestor that has one (collapsing every node
// climbed through), or the root when the walk has gone round.
FolderNode* nextFolderNode(FolderNode* node);

}  // namespace lumika
