#include "core/favorites/favorites_tree.h"

#include <gtest/gtest.h>

#include "core/library/folder_walk.h"

namespace lumika {
namespace {

// "name[child child]", a "+" after an expanded node's name; the root is written "*".
std::string dump(const FolderNode* node) {
  std::string s = node->parent ? node->text : "*";
  if (node->expanded) s += "+";
  if (node->children.empty()) return s;
  s += "[";
  for (size_t i = 0; i < node->children.size(); ++i)
    s += (i ? " " : "") + dump(node->children[i].get());
  return s + "]";
}

struct BuildCase {
  std::vector<std::string> folders;
  std::string selected;
  std::string tree;
  std::string selectedPath;
};

TEST(FavoritesTree, BuildsSortedNodesAndSelectsThePath) {
  const BuildCase cases[] = {
      {{}, "", "*+", ""},
      // Sorted at every level, whatever the file order; the selection and its parents open.
      {{"b", "a", "b\\z", "b\\c", "b\\c\\d"}, "b\\c", "*+[a b+[c+[d] z]]", "b\\c"},
      // A path that is no longer listed selects the root.
      {{"a", "a\\x"}, "gone", "*+[a[x]]", ""},
      // "AB" is not below "A": the first child matching each name is taken.
      {{"A", "AB", "A\\B", "AB\\B"}, "AB\\B", "*+[A[B] AB+[B+]]", "AB\\B"},
      // Case differs: two folders, both kept.
      {{"a", "A"}, "A", "*+[a A+]", "A"},
      // A damaged file: parents after their children, repeats, empty lines.
      {{"x\\y", "", "x", "x\\y"}, "x\\y", "*+[x+[y+]]", "x\\y"},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.tree);
    const FavoritesTree tree = buildFavoritesTree(c.folders, c.selected);
    EXPECT_EQ(tree.root->text, "お気に入り");
    EXPECT_EQ(dump(tree.root.get()), c.tree);
    ASSERT_NE(tree.selected, nullptr);
    EXPECT_EQ(favoritesNodePath(tree.selected), c.selectedPath);
  }
}

// The walks over a tree whose every node starts expanded: the path reached at each step and
// which nodes are still expanded after it.
TEST(FavoritesTree, PreviousAndNextWalkAndCollapseWhatTheyLeave) {
  const std::vector<std::string> folders = {"a", "b", "a\\a1", "a\\a2", "a\\a2\\deep"};
  FavoritesTree tree = buildFavoritesTree(folders, "a\\a2\\deep");
  FolderNode* node = tree.root.get();
  for (FolderNode* n : {node, node->children[0].get(), node->children[0]->children[0].get()})
    n->expanded = true;

  struct Step {
    bool next;
    std::string path;
    std::string tree;
  };
  const Step steps[] = {
      {true, "a", "*+[a+[a1+ a2+[deep+]] b]"},
      {true, "a\\a1", "*+[a+[a1+ a2+[deep+]] b]"},
      {true, "a\\a2", "*+[a+[a1+ a2+[deep+]] b]"},
      {true, "a\\a2\\deep", "*+[a+[a1+ a2+[deep+]] b]"},
      // Climbing out of deep and a2 (no next siblings) collapses them and a, to b.
      {true, "b", "*+[a[a1+ a2[deep+]] b]"},
      // The last node's next is the root; the root's next its first child.
      {true, "", "*+[a[a1+ a2[deep+]] b]"},
      {true, "a", "*+[a[a1+ a2[deep+]] b]"},
      {true, "a\\a1", "*+[a[a1+ a2[deep+]] b]"},
      // Previous: the earlier sibling, collapsing the node left, else the parent.
      {false, "a", "*+[a[a1+ a2[deep+]] b]"},
      {false, "", "*+[a[a1+ a2[deep+]] b]"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.path);
    node = s.next ? nextFolderNode(node) : previousFolderNode(node);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(favoritesNodePath(node), s.path);
    EXPECT_EQ(dump(tree.root.get()), s.tree);
  }
  EXPECT_EQ(previousFolderNode(node), nullptr);  // nothing before the root

  FolderNode* a2 = tree.root->children[0]->children[1].get();
  a2->expanded = true;
  EXPECT_EQ(favoritesNodePath(previousFolderNode(a2)), "a\\a1");
  EXPECT_FALSE(a2->expanded);

  const FavoritesTree empty = buildFavoritesTree({}, "");
  EXPECT_EQ(nextFolderNode(empty.root.get()), nullptr);
}

}  // namespace
}  // namespace lumika
