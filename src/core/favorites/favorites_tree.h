#pragma once
// The tree of favorites folders as the windows show it: the root "お気に入り" and one node
// per folder path of the store, children sorted by name at every level.
#include <memory>
#include <string>
#include <vector>

#include "core/library/folder_tree.h"

namespace lumika {

struct FavoritesTree {
  std::unique_ptr<FolderNode> root;
  // The node of the selected path, or the root when no folder has that path. It and its
  // ancestors are expanded.
  FolderNode* selected = nullptr;
};

// Builds the tree from the folder paths in file order: each path's last name goes below the
// node reached through the first child matching each name before it. A path whose parents
// are not listed before it (a damaged file) gets them made on the way, so that every node's
// path is the line it came from; a repeated path is one node; empty lines are skipped.
FavoritesTree buildFavoritesTree(const std::vector<std::string>& folders,
                                 const std::string& selectedPath);

// The favorites folder path of a node: the texts below the root joined by "\" ("" = root).
std::string favoritesNodePath(const FolderNode* node);

}  // namespace lumika
