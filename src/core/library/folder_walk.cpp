/*
 * Steps one node back or forward through a FolderNode tree in pre-order, collapsing each node the
 * walk leaves so only the path being visited stays open.
 */
#include "core/library/folder_walk.h"

namespace lumika {

FolderNode* previousFolderNode(FolderNode* node) {
  if (!node || !node->parent) return nullptr;
  if (FolderNode* previous = node->previousSibling()) {
    node->expanded = false;
    return previous;
  }
  return node->parent;
}

FolderNode* nextFolderNode(FolderNode* node) {
  if (!node) return nullptr;
  // Children come first even when the node is collapsed, so the walk enters every subfolder.
  if (!node->children.empty()) return node->children.front().get();
  if (!node->parent) return nullptr;
  if (FolderNode* next = node->nextSibling()) return next;
  FolderNode* up = node->parent;
  while (up->parent && !up->nextSibling()) {
    up->expanded = false;
    up = up->parent;
  }
  if (!up->parent) return up;  // the walk has gone round: back to the root
  up->expanded = false;
  return up->nextSibling();
}

}  // namespace lumika
