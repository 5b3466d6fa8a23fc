#include "ui/library/file_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "core/files/directory_watcher.h"
#include "support/main_window_controls.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/app/viewer_windows.h"
#include "ui/library/rename_form.h"
#include "ui/library/view_drag.h"
#include "ui/shell/key_press.h"
#include "ui/shell/main_form.h"
#include "ui/shell/modal_driver.h"
#include "ui/photo/photo_view.h"
#include "ui/thumbs/thumb_drag.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Pictures/ a.jpg b.jpg c.jpg; Pictures/trip/ empty.
class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() {
    Bitmap picture(64, 48);
    picture.fill({40, 90, 160});
    const std::string jpeg = test::makeJpeg(picture);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
      home.write(std::string("Pictures/") + name, jpeg);
    fs::create_directories(pictures / "trip");
    platform.folders.pictures = pictures.string();
    platform.folders.desktop = home.str();
    session = std::make_unique<MainSession>(platform, prompter, data.str());
    windows = std::make_unique<ViewerWindows>(*session, std::string());
    form().show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->activatedOnce; }, 2000));
    prompter.shown.clear();
  }
  ~FileCommandsTest() override { form().close(); }

  TMainForm& form() { return windows->mainForm(); }
  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    for (const PhotoEntry& e : session->list.entries()) names.push_back(e.name);
    return names;
  }
  int indexOf(const std::string& name) const {
    for (int i = 1; i <= session->list.count(); ++i)
      if (session->list.entry(i).name == name) return i;
    return 0;
  }
  void showPhoto(const std::string& name) {
    session->list.setPosition(indexOf(name));
    ASSERT_TRUE(windows->photoView().ShowPhoto(indexOf(name)));
  }
  // Drops the data on the tree node of a folder below Pictures ("" for the root node).
  bool dropOnNode(const QMimeData& data, const QString& node) {
    QTreeWidgetItem* it = test::controlsOf(form()).FolderTree->topLevelItem(0);
    for (int i = 0; it && !node.isEmpty() && i < it->childCount(); ++i)
      if (it->child(i)->text(0) == node) it = it->child(i);
    const QPoint at = test::controlsOf(form()).FolderTree->visualItemRect(it).center();
    QWidget* viewport = test::controlsOf(form()).FolderTree->viewport();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QTest::qWait(20);  // the move runs after the drop
    return drop.isAccepted();
  }

  test::TempDir data;
  test::TempDir home;
  fs::path pictures = home.path() / "Pictures";
  test::FakePlatform platform{home.path() / "trash"};
  test::ScriptedPrompter prompter;
  std::unique_ptr<MainSession> session;
  std::unique_ptr<ViewerWindows> windows;
};

TEST_F(FileCommandsTest, DelKeyAndMenuSendThePhotoToTheTrash) {
  ASSERT_NO_FATAL_FAILURE(showPhoto("a.jpg"));
  prompter.answers = {1};
  test::pressKeyIn(&form(), Qt::Key_Delete);
  EXPECT_TRUE(fs::exists(home.path() / "trash/a.jpg"));
  EXPECT_FALSE(fs::exists(pictures / "a.jpg"));
  EXPECT_EQ(indexOf("a.jpg"), 0);
  EXPECT_EQ(session->list.count(), 2);

  // The photo that took its place is shown; the menu item asks about it (answered no).
  EXPECT_EQ(session->displayed.fileName, "b.jpg");
  prompter.shown.clear();
  form().menuAction(QStringLiteral("DeleteMenu"))->trigger();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[1], "「b.jpg」");
  EXPECT_TRUE(fs::exists(pictures / "b.jpg"));
}

TEST_F(FileCommandsTest, F2RenamesThroughTheDialogWithTheLumikaFile) {
  // The key with nothing displayed explains itself.
  test::pressKeyIn(&form(), Qt::Key_F2);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[0], "『Ｆ２』キーは、現在表示されている写真の");

  ASSERT_NO_FATAL_FAILURE(showPhoto("c.jpg"));
  home.write("Pictures/c_jpg.lmk", "");
  test::onModalWindow([](QWidget* window) {
    auto* dialog = qobject_cast<TRenameForm*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->NewNameEdit->text(), QStringLiteral("c.jpg"));
    dialog->ClearBtn->click();
    EXPECT_TRUE(dialog->NewNameEdit->text().isEmpty());
    dialog->NewNameEdit->setText(QStringLiteral("旅行"));
    dialog->KetteiBtn->click();
  });
  form().menuAction(QStringLiteral("RenameMenu"))->trigger();
  EXPECT_TRUE(fs::exists(pictures / "旅行.jpg"));
  EXPECT_TRUE(fs::exists(pictures / "旅行_jpg.lmk"));
  EXPECT_FALSE(fs::exists(pictures / "c.jpg"));
  // The renamed photo is listed through its Lumika-format file now, shown under its name.
  EXPECT_EQ(test::controlsOf(form()).FileNameLbl->text(), QStringLiteral("旅行"));
}

TEST_F(FileCommandsTest, StripThumbnailAndBigViewDroppedOnTreeNodesMoveThePhotos) {
  std::unique_ptr<QMimeData> thumb(
      makeThumbDragData(indexOf("a.jpg"), session->list.entryPath(indexOf("a.jpg"))));
  EXPECT_TRUE(dropOnNode(*thumb, "trip"));
  EXPECT_TRUE(fs::exists(pictures / "trip/a.jpg"));
  EXPECT_FALSE(fs::exists(pictures / "a.jpg"));
  EXPECT_EQ(indexOf("a.jpg"), 0);

  ASSERT_NO_FATAL_FAILURE(showPhoto("c.jpg"));
  std::unique_ptr<QMimeData> view(makeViewDragData());
  EXPECT_TRUE(dropOnNode(*view, "trip"));
  EXPECT_TRUE(fs::exists(pictures / "trip/c.jpg"));
  EXPECT_NE(session->displayed.fileName, "c.jpg");

  // Onto its own folder: refused with the message, nothing moves.
  ASSERT_NO_FATAL_FAILURE(showPhoto("b.jpg"));
  prompter.shown.clear();
  EXPECT_TRUE(dropOnNode(*view, ""));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[0], "移動元と移動先のフォルダが同じです。");
  EXPECT_TRUE(fs::exists(pictures / "b.jpg"));
}

// The folder changes while a thumbnail is dragged and the list is scanned again: the drop
// moves the photo that was dragged, not the one that took its place in the list.
TEST_F(FileCommandsTest, ADropMovesTheDraggedPhotoAfterTheListWasScannedAgain) {
  const int entry = indexOf("b.jpg");
  std::unique_ptr<QMimeData> thumb(makeThumbDragData(entry, session->list.entryPath(entry)));
  fs::copy_file(pictures / "a.jpg", pictures / "a0.jpg");
  session->scanCurrentFolder();
  ASSERT_EQ(session->list.entry(entry).name, "a0.jpg");
  EXPECT_TRUE(dropOnNode(*thumb, "trip"));
  EXPECT_TRUE(fs::exists(pictures / "trip/b.jpg"));
  EXPECT_TRUE(fs::exists(pictures / "a0.jpg"));
  EXPECT_EQ(indexOf("b.jpg"), 0);

  // The dragged photo is gone meanwhile: the move says so and nothing else moves.
  std::unique_ptr<QMimeData> gone(makeThumbDragData(1, (pictures / "a.jpg").string()));
  fs::remove(pictures / "a.jpg");
  prompter.shown.clear();
  EXPECT_TRUE(dropOnNode(*gone, "trip"));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[0], "ファイルを移動できませんでした。");
  EXPECT_EQ(std::distance(fs::directory_iterator(pictures / "trip"), fs::directory_iterator()), 1);
}

// A photo copied in by another program appears by itself; the program's own delete does
// not cause a second scan.
TEST_F(FileCommandsTest, WatcherFollowsOtherProgramsAndIgnoresTheOwnChange) {
  TDirectoryWatcher& watcher = windows->fileCommands().DirWatcher();
  EXPECT_EQ(watcher.Directory(), pictures.string());
  watcher.setDelayTime(100);
  fs::copy_file(pictures / "a.jpg", pictures / "d.jpg");
  EXPECT_TRUE(QTest::qWaitFor([&] { return indexOf("d.jpg") > 0; }, 3000));

  ASSERT_NO_FATAL_FAILURE(showPhoto("d.jpg"));
  prompter.answers = {1};
  form().menuAction(QStringLiteral("DeleteMenu"))->trigger();
  EXPECT_TRUE(session->list.ignoreNextChange);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !session->list.ignoreNextChange; }, 3000));
  EXPECT_EQ(indexOf("d.jpg"), 0);

  // The shown folder is deleted elsewhere: back to the root of the configured folder.
  fs::copy_file(pictures / "b.jpg", pictures / "trip/t.jpg");  // a readable photo
  session->tree.openNode(session->tree.findNode((pictures / "trip").string()));
  ASSERT_EQ(session->list.currentFolder, (pictures / "trip").string());
  fs::remove_all(pictures / "trip");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return session->list.currentFolder == pictures.string(); }, 3000));
  EXPECT_GT(indexOf("b.jpg"), 0);
}

TEST(RenameFormTest, RefusesForbiddenCharactersAndKeepsTheOldBytes) {
  test::ScriptedPrompter prompter;
  const std::string cp932 = "\x83\x65\x83\x58\x83\x67.jpg";
  TRenameForm form(cp932, prompter);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("表示中写真のファイル名を変更"));
  EXPECT_EQ(form.OldNameLbl->text(), QStringLiteral("テスト.jpg"));
  EXPECT_EQ(form.NewNameEdit->text(), QStringLiteral("テスト.jpg"));
  form.show();

  form.NewNameEdit->setText(QStringLiteral("a:b"));
  form.KetteiBtn->click();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            MessageLines{"ファイル名に「\\/:*?\"<>|」の文字は使用できません。"});
  EXPECT_TRUE(form.isVisible());

  // Left as it was shown: the name's own bytes, not the converted text.
  form.NewNameEdit->setText(QStringLiteral("テスト.jpg"));
  form.KetteiBtn->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.newName(), cp932);
}

}  // namespace
}  // namespace lumika
