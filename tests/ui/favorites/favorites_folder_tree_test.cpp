/*
 * Tests the favorites folder tree over a store the rig fills with folder lines, favorite keys and
 * their source files. start() builds a tree widget in a window, with a 1 x 1 button beneath it
 * that takes the focus after a press. It also records every folderOpened path and builds the tree
 * with the current folder selected. Folder paths use backslashes, and item() walks them down from
 * the root node. folderDialog() queues a handler for the next modal window before running the
 * folder dialog, because that dialog blocks until it is closed.
 */
#include "ui/favorites/favorites_folder_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "../shell/modal_driver.h"
#include "favorites_store_rig.h"
#include "ui/files/make_folder_form.h"
#include "ui/library/folder_form.h"

namespace lumika {
namespace {

// A window with the favorites tree, over a store of the test.
class FavoritesFolderTreeTest : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& folders, const std::string& currentFolder,
             const std::vector<std::string>& keys = {},
             const std::vector<std::string>& sources = {}) {
    rig.fill(folders, keys, sources);
    current = currentFolder;
    window.resize(300, 400);
    widget = new QTreeWidget(&window);
    widget->setGeometry(0, 0, 300, 400);
    sink = new QPushButton(&window);
    sink->setGeometry(0, 0, 1, 1);
    sink->lower();
    // `current` is passed in for the tree to write the current folder back into, and the tests
    // read it after each action.
    tree = std::make_unique<FavoritesFolderTree>(*widget, rig.store, rig.prompter, current, window);
    QObject::connect(tree.get(), &FavoritesFolderTree::folderOpened,
                     [this](const std::string& path) { opened.push_back(path); });
    // focusSink runs after a press, which is why the tests find the focus on the sink button.
    tree->focusSink = [this] { sink->setFocus(); };
    // These lines end the refusal shown when deleting a folder that still holds favorites.
    tree->deleteInstructionLines = {"instruction 1", "instruction 2"};
    window.show();
    tree->BuildFavoritesTree(current);
  }

  QTreeWidgetItem* item(const QString& path) {
    QTreeWidgetItem* it = widget->topLevelItem(0);
    // SkipEmptyParts makes an empty path return the root node itself; any part that is not found
    // makes the result null.
    for (const QString& part : path.split('\\', Qt::SkipEmptyParts)) {
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; it && i < it->childCount(); ++i)
        if (it->child(i)->text(0) == part) next = it->child(i);
      it = next;
    }
    return it;
  }
  std::string selectedPath() {
    const auto selected = widget->selectedItems();
    // Anything other than exactly one selected item reads as "(none)".
    return selected.size() == 1 ? tree->pathOf(selected[0]) : "(none)";
  }
  void press(QTreeWidgetItem* it, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(it, nullptr);
    // Clicks the centre of the item's row on the viewport, which is where the tree receives mouse
    // events.
    QTest::mouseClick(widget->viewport(), button, {}, widget->visualItemRect(it).center());
  }
  // Runs the folder dialog for the current folder with the action done inside it.
  void folderDialog(std::function<void(TFolderForm&)> action) {
    // The handler must be queued before runFolderDialog, which does not return until the dialog
    // closes; the handler runs inside that modal loop.
    test::onModalWindow([action](QWidget* w) {
      auto* form = qobject_cast<TFolderForm*>(w);
      ASSERT_NE(form, nullptr);
      action(*form);
    });
    tree->runFolderDialog(QPoint(50, 50));
  }

  test::FavoritesStoreRig rig;
  QWidget window;
  QTreeWidget* widget = nullptr;
  QPushButton* sink = nullptr;
  std::string current;
  std::unique_ptr<FavoritesFolderTree> tree;
  std::vector<std::string> opened;
};

TEST_F(FavoritesFolderTreeTest, ShowsTheFoldersAndOpensThemByPressesAndWalks) {
  // The folders are listed out of order, yet a comes first under the root. The current folder a\y
  // is selected, with its parent expanded.
  start({"b", "a", "a\\x", "a\\y"}, "a\\y");
  QTreeWidgetItem* root = widget->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), QStringLiteral("お気に入り"));
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("a"));
  EXPECT_EQ(selectedPath(), "a\\y");
  EXPECT_TRUE(item("a")->isExpanded());

  press(item("b"));
  EXPECT_EQ(current, "b");
  EXPECT_EQ(selectedPath(), "b");
  EXPECT_EQ(opened, std::vector<std::string>{"b"});
  press(item("b"));  // the folder shown already: not opened again
  EXPECT_EQ(opened.size(), 1u);
  // After the press, focus has moved from the tree to the sink button.
  EXPECT_EQ(window.focusWidget(), sink);

  opened.clear();
  // nextFolder walks depth first from the root (root, a, a\x, a\y, b) and opens each folder it
  // reaches.
  for (int i = 0; i < 5; ++i) tree->nextFolder();
  EXPECT_EQ(opened, (std::vector<std::string>{"", "a", "a\\x", "a\\y", "b"}));
  EXPECT_FALSE(item("a")->isExpanded());  // climbed out of a on the way to b
  tree->previousFolder();
  tree->previousFolder();
  tree->previousFolder();  // nothing before the root
  EXPECT_EQ(opened, (std::vector<std::string>{"", "a", "a\\x", "a\\y", "b", "a", ""}));
  EXPECT_EQ(selectedPath(), "");
}

TEST_F(FavoritesFolderTreeTest, ExpandButtonOpensTheNodeAndThatPressDoesNothingMore) {
  start({"a", "a\\x", "b"}, "b");
  QTreeWidgetItem* a = item("a");
  ASSERT_FALSE(a->isExpanded());
  const QRect rect = widget->visualItemRect(a);
  // The watch belongs to this test's window: it ends with the test instead of firing into a
  // later one (where it would close whatever modal window that test has open).
  QTimer::singleShot(1000, &window, [] {
    if (auto* dialog = qobject_cast<TFolderForm*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the folder dialog opened";
      dialog->reject();
    }
  });
  // A right press on the expand button: the node opens, no folder dialog follows.
  QTest::mouseClick(widget->viewport(), Qt::RightButton, {},
                    QPoint(rect.x() - widget->indentation() / 2, rect.center().y()));
  // The click half an indentation left of the row lands on the expand button; it opens a and makes
  // it current, but no folder dialog appears, which the timer above would report.
  EXPECT_TRUE(item("a")->isExpanded());
  EXPECT_EQ(current, "a");
  EXPECT_EQ(opened, std::vector<std::string>{"a"});
  press(item("b"));
  EXPECT_EQ(current, "b");
}

TEST_F(FavoritesFolderTreeTest, AtTheRootTheDialogOnlyCreates) {
  start({"a"}, "");
  folderDialog([](TFolderForm& form) {
    // At the root the name field shows the root's label read-only and rename and delete are
    // disabled, leaving only create with the focus.
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("お気に入り"));
    EXPECT_TRUE(form.NameEdit->isReadOnly());
    EXPECT_EQ(form.FolderLbl->toolTip(), QStringLiteral("お気に入り"));
    EXPECT_FALSE(form.HenkouBtn->isEnabled());
    EXPECT_FALSE(form.DelBtn->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.MakeBtn);
    form.TojiruBtn->click();
  });
  // Closing the dialog leaves the store's folder lines as they were.
  EXPECT_EQ(rig.folderLines(), std::vector<std::string>{"a"});
}

TEST_F(FavoritesFolderTreeTest, RenameRefusesBadAndTakenNamesThenRenamesWithTheSubtree) {
  // The key under A\x must follow the rename, while the one under AB, which only shares A's first
  // letter, must not.
  start({"A", "AB", "B", "A\\x"}, "A", {"A\\x\\p.jpg", "AB\\q.jpg"}, {"/p.jpg", "/q.jpg"});
  folderDialog([&](TFolderForm& form) {
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("A"));
    // A name with a forbidden character is refused first, then the taken name B. The dialog stays
    // open after both, so Z can still be tried.
    form.NameEdit->setText(QStringLiteral("a|b"));
    form.HenkouBtn->click();
    form.NameEdit->setText(QStringLiteral("B"));
    form.HenkouBtn->click();
    EXPECT_TRUE(form.isVisible());
    form.NameEdit->setText(QStringLiteral("Z"));
    form.HenkouBtn->click();
  });
  ASSERT_EQ(rig.prompter.shown.size(), 2u);
  EXPECT_EQ(rig.prompter.shown[0].lines,
            MessageLines{"フォルダ名に「\\/:*?\"<>|」の文字は使用できません。"});
  EXPECT_EQ(rig.prompter.shown[1].lines,
            (MessageLines{"フォルダ名「B」は",
                          "すでに存在していますので、フォルダ名を変更できません。"}));
  EXPECT_EQ(current, "Z");
  EXPECT_EQ(selectedPath(), "Z");
  EXPECT_NE(item("Z\\x"), nullptr);
  EXPECT_EQ(rig.keyLines(), (std::vector<std::string>{"Z\\x\\p.jpg", "AB\\q.jpg"}));
}

TEST_F(FavoritesFolderTreeTest, DeleteRefusesAFolderWithFavoritesAndMovesToThePreviousSibling) {
  start({"a", "b", "c"}, "b", {"b\\p.jpg"}, {"/p.jpg"});
  // b holds a favorite, so delete is refused with a message ending in the instruction lines set in
  // start().
  folderDialog([](TFolderForm& form) { form.DelBtn->click(); });
  ASSERT_EQ(rig.prompter.shown.size(), 1u);
  EXPECT_EQ(rig.prompter.shown[0].lines,
            (MessageLines{"お気に入り写真が「空のフォルダ」のみ削除できます。",
                          "お気に入り写真を全て外して空にしたい場合は", "instruction 1",
                          "instruction 2"}));
  EXPECT_EQ(rig.folderLines().size(), 3u);

  // c is empty, so deleting it selects and opens its previous sibling b.
  press(item("c"));
  folderDialog([](TFolderForm& form) { form.DelBtn->click(); });
  EXPECT_EQ(rig.folderLines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(current, "b");
  EXPECT_EQ(selectedPath(), "b");
  EXPECT_EQ(opened.back(), "b");

  press(item("a"));  // a first child: its parent, the root, takes over
  folderDialog([](TFolderForm& form) { form.DelBtn->click(); });
  EXPECT_EQ(rig.folderLines(), std::vector<std::string>{"b"});
  EXPECT_EQ(current, "");
  EXPECT_EQ(selectedPath(), "");
}

TEST_F(FavoritesFolderTreeTest, CreateMakesNewFolderAndNamesItInTheRenameOnlyDialog) {
  start({"a", "a\\新しいフォルダ"}, "");
  // Make creates a 新しいフォルダ folder at the root and opens a second, rename-only dialog with that
  // name. Renaming it to day1 gives the folder lines shown, with the new folder first.
  folderDialog([](TFolderForm& form) {
    test::onModalWindow([](QWidget* second) {
      auto* renameOnly = qobject_cast<TFolderForm*>(second);
      ASSERT_NE(renameOnly, nullptr);
      EXPECT_FALSE(renameOnly->MakeBtn->isVisible());
      EXPECT_EQ(renameOnly->NameEdit->text(), QStringLiteral("新しいフォルダ"));
      renameOnly->NameEdit->setText(QStringLiteral("day1"));
      renameOnly->HenkouBtn->click();
    });
    form.MakeBtn->click();
  });
  EXPECT_EQ(rig.folderLines(), (std::vector<std::string>{"day1", "a", "a\\新しいフォルダ"}));
  EXPECT_EQ(current, "day1");
  EXPECT_EQ(selectedPath(), "day1");

  // Inside a, "新しいフォルダ" is taken: refused, nothing written.
  press(item("a"));
  // In a the name is already taken, so make shows the refusal, no line is written and the current
  // folder stays a.
  folderDialog([](TFolderForm& form) { form.MakeBtn->click(); });
  EXPECT_EQ(rig.prompter.shown.back().lines,
            (MessageLines{"フォルダ名「新しいフォルダ」が", "すでに存在していますので",
                          "新しいフォルダは作成できません。"}));
  EXPECT_EQ(rig.folderLines().size(), 3u);
  EXPECT_EQ(current, "a");
}

TEST_F(FavoritesFolderTreeTest, MakeFolderDialogAsksAgainForATakenName) {
  start({"a", "a\\b"}, "a");
  // The nested handler answers the second make dialog, which makeFolderWithDialog opens after
  // refusing the taken name b.
  test::onModalWindow([](QWidget* w) {
    auto* form = qobject_cast<TMakeFolderForm*>(w);
    ASSERT_NE(form, nullptr);
    test::onModalWindow([](QWidget* again) {
      auto* form2 = qobject_cast<TMakeFolderForm*>(again);
      ASSERT_NE(form2, nullptr);
      form2->NameEdit->setText(QStringLiteral("c"));
      form2->MakeBtn->click();
    });
    form->NameEdit->setText(QStringLiteral("b"));
    form->MakeBtn->click();
  });
  // The new path a\c is returned and becomes current, selected and opened, and its line follows
  // its parent a, ahead of a\b.
  EXPECT_EQ(tree->makeFolderWithDialog(), std::optional<std::string>("a\\c"));
  EXPECT_EQ(rig.prompter.shown.at(0).lines,
            (MessageLines{"入力されたお気に入りフォルダ名は", "すでに存在しています。"}));
  EXPECT_EQ(rig.folderLines(), (std::vector<std::string>{"a", "a\\c", "a\\b"}));
  EXPECT_EQ(current, "a\\c");
  EXPECT_EQ(selectedPath(), "a\\c");
  EXPECT_EQ(opened.back(), "a\\c");

  // A rejected dialog returns nullopt and leaves the current folder unchanged.
  test::onModalWindow([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(tree->makeFolderWithDialog(), std::nullopt);
  EXPECT_EQ(current, "a\\c");
}

}  // namespace
}  // namespace lumika
