/*
 * Builds the favorites folder tree from the store's folder paths, whose names are joined by
 * kFavoritesSeparator, and turns a node back into its path. buildFavoritesTree walks each path
 * name by name from the root, reusing the first child with that name and adding any that are
 * missing. It then sorts every level with compareNames and expands the chain from the selected
 * node up to the root. favoritesNodePath goes the other way, joining node texts up to the root but
 * leaving the root out.
 */
#include "core/favorites/favorites_tree.h"

#include <algorithm>

#include "core/favorites/favorites_paths.h"
#include "core/favorites/favorites_store.h"
#include "core/library/sort_list.h"

namespace lumika {

namespace {

// Empty pieces are kept: a doubled separator gives {"a", "", "b"}, and a path without a separator
// gives one piece.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = path.find(kFavoritesSeparator, start);
    parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Only the first match counts, so a later sibling with the same name is never reached.
FolderNode* firstChildNamed(FolderNode* node, const std::string& name) {
  for (auto& child : node->children)
    if (child->text == name) return child.get();
  return nullptr;
}

// stable_sort keeps file order among names that compareNames rates equal.
void sortRecursively(FolderNode* node) {
  std::stable_sort(node->children.begin(), node->children.end(),
                   [](const auto& a, const auto& b) { return compareNames(a->text, b->text) < 0; });
  for (auto& child : node->children) sortRecursively(child.get());
}

}  // namespace

FavoritesTree buildFavoritesTree(const std::vector<std::string>& folders,
                                 const std::string& selectedPath) {
  FavoritesTree tree;
  tree.root = std::make_unique<FolderNode>();
  tree.root->text = kFavoritesRootCaption;
  for (const std::string& line : folders) {
    if (line.empty()) continue;
    const std::vector<std::string> parts = splitPath(line);
    FolderNode* node = tree.root.get();
    // Every name but the last is an intermediate folder, created when it is missing.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      FolderNode* child = firstChildNamed(node, parts[i]);
      node = child ? child : node->addChild(parts[i]);
    }
    // A repeated line, or a parent made earlier for a line out of order, keeps one node.
    FolderNode* added = firstChildNamed(node, parts.back());
    if (!added) added = node->addChild(parts.back());
    // Only the first line equal to selectedPath selects a node; repeats of that line do not move
    // the selection.
    if (!tree.selected && line == selectedPath) tree.selected = added;
  }
  sortRecursively(tree.root.get());
  // With no matching line, the root is selected.
  if (!tree.selected) tree.selected = tree.root.get();
  // Expands the selected node and every ancestor; the loop ends at the root, whose parent is null.
  for (FolderNode* n = tree.selected; n; n = n->parent) n->expanded = true;
  return tree;
}

// Returns "" for the root or a null node; for root→"A"→"B" it returns "A", the separator, then
// "B".
std::string favoritesNodePath(const FolderNode* node) {
  std::string path;
  for (; node && node->parent; node = node->parent)
    path = path.empty() ? node->text : node->text + kFavoritesSeparator + path;
  return path;
}

}  // namespace lumika
