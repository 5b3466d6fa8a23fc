/*
 * Drives the folder panel against a real main form: the tree of the selected configured folder,
 * the three slot radios and captions, the folder, open and explorer buttons, thumbnail drags onto
 * tree nodes, and the folder dialog. start() builds the form, attaches a FolderPanel, records its
 * stripsToRedraw signals and replaces openFolderDialog with a recorder, so every test calls
 * start() first. item() finds tree nodes by slash path, click() clicks them and radios() reads the
 * slot radios.
 */
#include "ui/library/folder_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "core/text/text_file.h"
#include "shell/modal_driver.h"
#include "support/main_window_controls.h"
#include "support/main_form_fixture.h"
#include "ui/library/folder_form.h"
#include "ui/shell/main_form.h"
#include "ui/thumbs/thumb_drag.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Pictures/ (p.jpg)  a/a1/  b/ (x.jpg y.jpg)        other/ (o.jpg)
class FolderPanelTest : public test::MainFormFixture {
 protected:
  // Only lays out files: Pictures holds a (with a1) and b, and other/ lies outside Pictures to
  // serve as a second configured folder. Each file holds just "x", so only listing and counts can
  // be checked, not pictures.
  FolderPanelTest() {
    fs::create_directories(home.path() / "Pictures/a/a1");
    home.write("Pictures/p.jpg", "x");
    home.write("Pictures/b/x.jpg", "x");
    home.write("Pictures/b/y.jpg", "x");
    home.write("other/o.jpg", "x");
  }

  // A started main window with the folder panel attached, configured folder 2 = other/.
  void start() {
    makeMainForm();
    // The panel is given the form and session, so makeMainForm must run first; the fixture owns it
    // through ownedPanel and tests use the raw pointer.
    ownedPanel = std::make_unique<FolderPanel>(*form, *session, platform);
    panel = ownedPanel.get();
    // Each redraw request is recorded as the first strip index plus "t" or "f" for the reset flag,
    // e.g. first 1 with reset gives "1t".
    QObject::connect(panel, &FolderPanel::stripsToRedraw, [this](int first, bool reset) {
      redraws.push_back(std::to_string(first) + (reset ? "t" : "f"));
    });
    // A right click then records the folder instead of opening a modal dialog; tests that need the
    // real dialog call runFolderDialog directly.
    panel->openFolderDialog = [this](const std::string& folder, QPoint) {
      dialogFolders.push_back(folder);
    };
    // settings.folder is indexed from 0 while slotFolder is indexed by slot number, so index 1 and
    // slot 2 both name the second configured folder.
    session->settings.folder[1] = home.str() + "/other";
    session->list.slotFolder[2] = home.str() + "/other";
    showMainForm();
    // Refreshes the captions after the second folder was set directly on the session.
    form->UpdateFolderCaptions();
  }

  // Walks from the top node one path segment at a time, matching child text. An empty path returns
  // the top node, an unknown segment yields nullptr for the rest of the walk, and with two equal
  // names the last child wins; "b/day1" finds b, then its day1 child.
  QTreeWidgetItem* item(const QString& path) {
    QTreeWidgetItem* it = test::controlsOf(*form).FolderTree->topLevelItem(0);
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; it && i < it->childCount(); ++i)
        if (it->child(i)->text(0) == part) next = it->child(i);
      it = next;
    }
    return it;
  }
  // Clicks the centre of the node's row in the viewport, where the tree takes mouse input; a null
  // node fails the test instead of clicking an arbitrary point.
  void click(QTreeWidgetItem* it, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(it, nullptr);
    QTest::mouseClick(test::controlsOf(*form).FolderTree->viewport(), button, {},
                      test::controlsOf(*form).FolderTree->visualItemRect(it).center());
  }
  std::vector<bool> radios() const {
    return {test::controlsOf(*form).FolderRadio[0]->isChecked(), test::controlsOf(*form).FolderRadio[1]->isChecked(),
            test::controlsOf(*form).FolderRadio[2]->isChecked()};
  }

  // Captured at construction; the expected folder paths below are built from it.
  const std::string picturesPath = pictures().string();
  std::unique_ptr<FolderPanel> ownedPanel;
  FolderPanel* panel = nullptr;
  std::vector<std::string> redraws;
  std::vector<std::string> dialogFolders;
};

// After start, slot one is chosen, the top node carries the Pictures folder's name, expanded and
// selected with a and b below it, the unset third slot shows the unset caption, and the initial
// scan of p.jpg caused one "1t" redraw.
TEST_F(FolderPanelTest, StartShowsSlotOneItsTreeAndTheCaptions) {
  start();
  EXPECT_EQ(radios(), (std::vector<bool>{true, false, false}));
  QTreeWidgetItem* top = test::controlsOf(*form).FolderTree->topLevelItem(0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text(0), QStringLiteral("Pictures"));
  ASSERT_EQ(top->childCount(), 2);
  EXPECT_EQ(top->child(0)->text(0), QStringLiteral("a"));
  EXPECT_EQ(top->child(1)->text(0), QStringLiteral("b"));
  EXPECT_TRUE(top->isExpanded());
  EXPECT_TRUE(top->isSelected());
  EXPECT_EQ(test::controlsOf(*form).FolderLbl[2]->text(), QStringLiteral("（未設定）"));
  EXPECT_EQ(test::controlsOf(*form).FolderLbl[0]->toolTip().toStdString(), picturesPath);
  EXPECT_EQ(session->list.count(), 1);
  EXPECT_EQ(redraws, std::vector<std::string>{"1t"});
}

// A click on b scans Pictures/b with its two files, moves the selection to b and leaves the focus
// on DummyBtn.
TEST_F(FolderPanelTest, ClickingANodeScansItsFolder) {
  start();
  click(item("b"));
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/b");
  EXPECT_EQ(session->list.count(), 2);
  EXPECT_EQ(redraws.back(), "1t");
  ASSERT_NE(item("b"), nullptr);
  EXPECT_TRUE(item("b")->isSelected());
  EXPECT_FALSE(item("a")->isSelected());
  EXPECT_EQ(form->focusWidget(), test::controlsOf(*form).DummyBtn);
}

// The first click on a fills and expands it. A click half an indentation left of a's row hits the
// expand indicator: it collapses a and also makes a's folder the current one, and a later click on
// b must still scan b.
TEST_F(FolderPanelTest, ExpandButtonOpensTheNodeAndTheNextClickStillWorks) {
  start();
  click(item("a"));  // filled and expanded: a1 shows below it
  click(item("b"));
  QTreeWidgetItem* a = item("a");
  ASSERT_NE(a, nullptr);
  ASSERT_GT(a->childCount(), 0);
  EXPECT_TRUE(a->isExpanded());
  const QRect rect = test::controlsOf(*form).FolderTree->visualItemRect(a);
  QTest::mouseClick(test::controlsOf(*form).FolderTree->viewport(), Qt::LeftButton, {},
                    QPoint(rect.x() - test::controlsOf(*form).FolderTree->indentation() / 2, rect.center().y()));
  EXPECT_FALSE(item("a")->isExpanded());
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/a");
  click(item("b"));
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/b");
}

// Radio 1 switches to slot 2, other/ with its one file; clicking the first caption label returns
// to slot 1 at Pictures/b, the subfolder last shown there, with b selected again.
TEST_F(FolderPanelTest, RadiosAndCaptionsSwitchSlotsAndRememberTheSubfolder) {
  start();
  click(item("b"));
  QTest::mouseClick(test::controlsOf(*form).FolderRadio[1], Qt::LeftButton);
  EXPECT_EQ(radios(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(session->list.folderSlot, 2);
  EXPECT_EQ(test::controlsOf(*form).FolderTree->topLevelItem(0)->text(0), QStringLiteral("other"));
  EXPECT_EQ(session->list.count(), 1);
  QTest::mouseClick(test::controlsOf(*form).FolderLblB[0], Qt::LeftButton);
  EXPECT_EQ(radios(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/b");
  EXPECT_TRUE(item("b")->isSelected());
}

// With the picker cancelled and the prompter answering 1, the button clears slot 2, its caption
// and the fourth line of the saved settings file. The open button then shows other/ outside every
// slot: no radio checked and an empty tree.
TEST_F(FolderPanelTest, FolderButtonClearsASlotAndOpenButtonLeavesTheTree) {
  start();
  prompter.answers = {1};
  QTest::mouseClick(test::controlsOf(*form).FolderBtn[1], Qt::LeftButton);  // the picker is cancelled
  EXPECT_EQ(session->settings.folder[1], "");
  EXPECT_EQ(test::controlsOf(*form).FolderLbl[1]->text(), QStringLiteral("（未設定）"));
  EXPECT_EQ(readTextLines(data.path() / "Lumika2-ini.dat")->at(3), "");

  platform.browseAnswer = home.str() + "/other";
  QTest::mouseClick(test::controlsOf(*form).OpenBtn, Qt::LeftButton);
  EXPECT_EQ(radios(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(test::controlsOf(*form).FolderTree->topLevelItemCount(), 0);
  EXPECT_EQ(session->list.count(), 1);
  QTest::mouseClick(test::controlsOf(*form).ExplorerBtn, Qt::LeftButton);
  // The explorer button hands the shown folder to the platform opener; without an opener, the
  // message names that folder on its second line.
  EXPECT_EQ(platform.opened.back(), home.str() + "/other");
  // With nothing on the desktop to open a folder, the user is told.
  platform.openerInstalled = false;
  prompter.shown.clear();
  QTest::mouseClick(test::controlsOf(*form).ExplorerBtn, Qt::LeftButton);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[1], home.str() + "/other");
}

// A strip thumbnail dragged over the tree: enter, move and drop at a point of the tree, and
// which of the three were taken ("EMD", "-" for a refused one).
std::string dragOverTree(QWidget* viewport, const QMimeData& data, QPoint pos) {
  QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(pos), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  // Each accepted flag is read after all three events were sent, so a refused move does not stop
  // the drop being sent; a point below the nodes gives "E--".
  return std::string(enter.isAccepted() ? "E" : "-") + (move.isAccepted() ? "M" : "-") +
         (drop.isAccepted() ? "D" : "-");
}

// Only thumbnail data carrying this process id, an entry above 0 and a path is taken. The path
// after the entry number is reported as it stands, spaces included, and the entry need not be in
// the list: entry 3 of a two-entry list still reports "/p/3".
TEST_F(FolderPanelTest, AThumbnailDroppedOnANodeNamesThePhotoAndTheNodesFolder) {
  start();
  click(item("b"));  // x.jpg and y.jpg listed
  std::vector<std::string> drops;
  QObject::connect(panel, &FolderPanel::photoDroppedOnFolder,
                   [&](const std::string& photo, const std::string& folder) {
                     drops.push_back(photo + " " + folder);
                   });
  QWidget* viewport = test::controlsOf(*form).FolderTree->viewport();
  auto on = [&](const QString& path) {
    return test::controlsOf(*form).FolderTree->visualItemRect(item(path)).center();
  };
  // The path is "/p/" plus the entry number, so the reported photo shows which data was dropped.
  auto thumb = [](int entry) {
    return std::unique_ptr<QMimeData>(makeThumbDragData(entry, "/p/" + std::to_string(entry)));
  };
  // Builds data of any type and payload, to feed foreign or malformed drags.
  auto raw = [](const QString& type, const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
  };
  // Three pixels above the viewport's bottom edge; asserted to hit no item, since the few nodes
  // fill only the top of the tree.
  const QPoint belowTheNodes(5, viewport->height() - 3);
  ASSERT_EQ(test::controlsOf(*form).FolderTree->itemAt(belowTheNodes), nullptr);

  struct Case {
    const char* what;
    std::unique_ptr<QMimeData> data;
    QPoint at;
    std::string taken;
    std::vector<std::string> drops;
  };
  Case cases[] = {
      {"a node", thumb(2), on("a"), "EMD", {"/p/2 " + picturesPath + "/a"}},
      {"the root node", thumb(1), on(""), "EMD", {"/p/1 " + picturesPath}},
      {"no node", thumb(1), belowTheNodes, "E--", {}},
      // The photo the drag carries, even when the list has changed under the drag.
      {"an entry past the list", thumb(3), on("a"), "EMD", {"/p/3 " + picturesPath + "/a"}},
      {"a path with spaces",
       raw(kThumbEntryMimeType, QByteArray::number(getpid()) + " 1 /p/a b.jpg"),
       on("a"),
       "EMD",
       {"/p/a b.jpg " + picturesPath + "/a"}},
      {"text", raw("text/plain", "1"), on("a"), "---", {}},
      {"another process", raw(kThumbEntryMimeType, "1 2 /p/2"), on("a"), "---", {}},
      {"no entry",
       raw(kThumbEntryMimeType, QByteArray::number(getpid()) + " 0 /p/0"),
       on("a"),
       "---",
       {}},
      {"no path", raw(kThumbEntryMimeType, QByteArray::number(getpid()) + " 1"), on("a"), "---", {}},
  };
  for (const Case& c : cases) {
    drops.clear();
    EXPECT_EQ(dragOverTree(viewport, *c.data, c.at), c.taken) << c.what;
    EXPECT_EQ(drops, c.drops) << c.what;
  }
  // Drops are only reported through photoDroppedOnFolder; the list still shows b.
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/b");  // dropping chooses no folder

  // Another folder, outside the configured ones, is shown: the tree takes nothing.
  platform.browseAnswer = home.str() + "/other";
  // The open button shows other/ outside the slots (folderSlot 0), after which the tree refuses
  // every event of a valid thumbnail drag.
  QTest::mouseClick(test::controlsOf(*form).OpenBtn, Qt::LeftButton);
  ASSERT_EQ(session->list.folderSlot, 0);
  drops.clear();
  EXPECT_EQ(dragOverTree(viewport, *thumb(1), QPoint(5, 5)), "---");
  EXPECT_TRUE(drops.empty());
}

TEST_F(FolderPanelTest, RightClickAsksForTheFolderDialogOfTheClickedFolder) {
  start();
  // A right click on a both makes a's folder current and passes that folder to openFolderDialog.
  click(item("a"), Qt::RightButton);
  EXPECT_EQ(dialogFolders, std::vector<std::string>{picturesPath + "/a"});
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/a");
}

TEST_F(FolderPanelTest, FolderDialogRefusesABadNameThenRenames) {
  start();
  click(item("a"));
  // onModalWindow runs this callback once the dialog opened by runFolderDialog appears. The name
  // field starts with the folder's name selected; "a?" is refused with a message while the dialog
  // stays open, and the second name renames Pictures/a together with its a1 child.
  test::onModalWindow([this](QWidget* window) {
    auto* dialog = qobject_cast<TFolderForm*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->NameEdit->text(), QStringLiteral("a"));
    EXPECT_EQ(dialog->NameEdit->selectedText(), QStringLiteral("a"));
    dialog->NameEdit->setText(QStringLiteral("a?"));
    dialog->HenkouBtn->click();
    EXPECT_TRUE(dialog->isVisible());  // refused, still open
    dialog->NameEdit->setText(QStringLiteral("旅行"));
    dialog->HenkouBtn->click();
  });
  panel->runFolderDialog(session->list.currentFolder, QPoint(100, 100));
  // The first message is the welcome of the first start; the list then follows to the renamed
  // folder and the tree shows the new node.
  ASSERT_EQ(prompter.shown.size(), 2u);  // the welcome, then the refusal
  EXPECT_EQ(prompter.shown[1].lines,
            MessageLines{"フォルダ名に「\\/:*?\"<>|」の文字は使用できません。"});
  EXPECT_TRUE(fs::is_directory(home.path() / "Pictures/旅行/a1"));
  EXPECT_EQ(session->list.currentFolder, picturesPath + "/旅行");
  EXPECT_NE(item("旅行"), nullptr);
}

TEST_F(FolderPanelTest, CreatingAFolderOpensTheRenameOnlyDialogForIt) {
  start();
  click(item("b"));
  // The make button opens a second, nested dialog on the new folder, without the delete and make
  // buttons and with the close button moved up to y 64; a second onModalWindow registered inside
  // the first drives it. Renaming it to day1 leaves no folder under the default name and a day1
  // node below b.
  test::onModalWindow([this](QWidget* window) {
    auto* dialog = qobject_cast<TFolderForm*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->MakeBtn->isVisible());
    test::onModalWindow([](QWidget* second) {
      auto* renameOnly = qobject_cast<TFolderForm*>(second);
      ASSERT_NE(renameOnly, nullptr);
      EXPECT_FALSE(renameOnly->DelBtn->isVisible());
      EXPECT_FALSE(renameOnly->MakeBtn->isVisible());
      EXPECT_EQ(renameOnly->TojiruBtn->y(), 64);
      EXPECT_EQ(renameOnly->NameEdit->text(), QStringLiteral("新しいフォルダ"));
      renameOnly->NameEdit->setText(QStringLiteral("day1"));
      renameOnly->HenkouBtn->click();
    });
    dialog->MakeBtn->click();
  });
  panel->runFolderDialog(session->list.currentFolder, QPoint(100, 100));
  EXPECT_TRUE(fs::is_directory(home.path() / "Pictures/b/day1"));
  EXPECT_FALSE(fs::exists(home.path() / "Pictures/b/新しいフォルダ"));
  EXPECT_NE(item("b/day1"), nullptr);
}

}  // namespace
}  // namespace lumika
