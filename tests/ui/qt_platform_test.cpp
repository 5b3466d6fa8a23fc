/*
 * Tests QtPlatform on the real desktop: shell folder paths derived from HOME and XDG_DATA_HOME,
 * moving files and folders to the trash, the folder picker, and the queue of error boxes.
 * Environment changes go through ScopedEnv, whose destructor puts each variable back. The picker
 * blocks inside browseFolder, so whenDialogShows arms a polling timer before the call and acts on
 * the dialog once it is the active modal widget. Error boxes are not waited for by showErrorBox,
 * so the tests wait for each box with qWaitFor and close it with a key press.
 */
#include "platform/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/dialog_parent.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // The old value is recorded before it is overwritten.
  void set(const char* name, const std::string& value) {
    remember(name);
    setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before the test is unset again rather than left empty.
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // nullopt marks a variable that was unset, as distinct from one set to an empty string.
  void remember(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool endsWithSlash(const std::string& s) { return !s.empty() && s.back() == '/'; }

TEST(QtPlatform, ShellFoldersFollowTheXdgFolders) {
  TempDir home;
  ScopedEnv env;
  env.set("HOME", home.str());
  env.set("XDG_DATA_HOME", home.str() + "/data/");
  QtPlatform platform;
  const ShellFolders f = platform.shellFolders();
  // Every folder must be absolute and carry no trailing slash.
  for (const std::string* path :
       {&f.desktop, &f.documents, &f.pictures, &f.programs, &f.commonPrograms}) {
    EXPECT_FALSE(path->empty());
    EXPECT_FALSE(endsWithSlash(*path)) << *path;
    EXPECT_EQ(path->front(), '/') << *path;
  }
  // XDG_DATA_HOME was given with a trailing slash, which is dropped before applications is
  // appended.
  EXPECT_EQ(f.programs, home.str() + "/data/applications");
  EXPECT_EQ(f.commonPrograms, "/usr/share/applications");
}

TEST(QtPlatform, MovesToTheTrashOfAFreshAccount) {
  TempDir home;
  ScopedEnv env;
  env.set("HOME", home.str());
  // The data folder does not exist yet: the case where the trash went to ./files.
  const fs::path data = home.path() / ".local/share";
  env.set("XDG_DATA_HOME", data.string());
  TempDir cwd;
  const QString savedCwd = QDir::currentPath();
  // The working directory becomes an empty folder, so a trash written relative to it would show up
  // there; the end of the test checks it stays empty.
  QDir::setCurrent(QString::fromStdString(cwd.str()));

  // A name with a space and non-ASCII characters must be kept unchanged in files/ and in its
  // .trashinfo name.
  const auto photo = home.write("photos/写真 1.jpg", "JPEG");
  home.write("photos/album/a.jpg", "A");
  QtPlatform platform;
  std::string error;
  EXPECT_TRUE(platform.moveToTrash(photo.string(), &error)) << error;
  // A folder goes to the trash whole, its contents under files/album and one info entry for the
  // folder.
  EXPECT_TRUE(platform.moveToTrash((home.path() / "photos/album").string(), &error)) << error;
  QDir::setCurrent(savedCwd);

  EXPECT_FALSE(fs::exists(photo));
  EXPECT_EQ(readFile(data / "Trash/files/写真 1.jpg"), "JPEG");
  EXPECT_TRUE(fs::exists(data / "Trash/info/写真 1.jpg.trashinfo"));
  EXPECT_EQ(readFile(data / "Trash/files/album/a.jpg"), "A");
  EXPECT_TRUE(fs::exists(data / "Trash/info/album.trashinfo"));
  EXPECT_TRUE(fs::is_empty(cwd.path()));

  error.clear();
  // A path that does not exist fails and fills in the error text.
  EXPECT_FALSE(platform.moveToTrash((home.path() / "photos/gone.jpg").string(), &error));
  EXPECT_FALSE(error.empty());
}

// Runs `act` on the folder dialog once it is shown.
void whenDialogShows(std::function<void(QFileDialog*)> act) {
  // Polls every 20 ms from the event loop that the modal dialog runs; the timer deletes itself
  // with deleteLater once it has acted.
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // Other modal widgets are ignored, and polling goes on until a folder dialog is the active
    // modal widget.
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // Stopping first means act runs once, even though it closes the dialog.
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

TEST(QtPlatform, FolderDialogStartsAtTheRootAndReportsTheChoice) {
  TempDir dir;
  // For photos/2024/a.jpg two parent_path() calls give the photos folder as the root.
  const auto root = dir.write("photos/2024/a.jpg", "A").parent_path().parent_path();
  QtPlatform platform;

  QString shownAt, title;
  whenDialogShows([&](QFileDialog* dialog) {
    shownAt = dialog->directory().absolutePath();
    title = dialog->windowTitle();
    dialog->reject();
  });
  // A rejected dialog gives nullopt.
  EXPECT_EQ(platform.browseFolder("フォルダを選択", root.string()), std::nullopt);
  EXPECT_EQ(shownAt.toStdString(), root.string());
  EXPECT_EQ(title.toStdString(), "フォルダを選択");

  whenDialogShows([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString((root / "2024").string()));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(platform.browseFolder("フォルダを選択", root.string()), (root / "2024").string());
}

TEST(QtPlatform, OtherFolderPickerTakesAZipFileAndStartsAtHomeWithoutARoot) {
  TempDir dir;
  const auto zip = dir.write("photos/trip.zip", "PK");
  QtPlatform platform;
  QString shownAt;
  whenDialogShows([&](QFileDialog* dialog) {
    shownAt = dialog->directory().absolutePath();
    dialog->reject();
  });
  // With an empty root the dialog starts at the home folder.
  EXPECT_EQ(platform.browseFolder("フォルダを選択", ""), std::nullopt);
  EXPECT_EQ(shownAt, QDir::homePath());

  whenDialogShows([&](QFileDialog* dialog) {
    // What a click on the file leaves in the name field.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("trip.zip"));
    // The select button is usable for the ZIP file, not greyed as for a file in folder mode.
    QTest::qWait(20);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->isEnabled());
    QMetaObject::invokeMethod(dialog, "accept");
  });
  // The third argument lets a ZIP file be chosen in place of a folder; its full path is returned.
  EXPECT_EQ(platform.browseFolder("フォルダを選択", zip.parent_path().string(), true), zip.string());
}

// Collects the text of each visible message box among the top-level windows.
std::vector<QString> openErrorBoxes() {
  std::vector<QString> texts;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
      texts.push_back(box->text());
  return texts;
}

// The user closes the open box with the keyboard, as the window system delivers a key.
bool closeErrorBoxWithKey(Qt::Key key) {
  // Waits up to two seconds for a box to be the active window, sends the key to the focused window
  // as a real key would arrive, and succeeds only when no box is left visible.
  if (!QTest::qWaitFor(
          [] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; }, 2000))
    return false;
  QWindow* target = QGuiApplication::focusWindow();
  if (target == nullptr) return false;
  QTest::keyClick(target, key);
  return QTest::qWaitFor([] { return openErrorBoxes().empty(); }, 2000);
}

TEST(QtPlatform, ErrorBoxesComeOneAtATimeInJapaneseWithTheKeyboardFocus) {
  QtPlatform platform;
  // The system's not-found text is replaced by a Japanese message, and the path moves onto its own
  // line.
  platform.showErrorBox("/p/a.jpg: " + std::string(std::strerror(ENOENT)));
  platform.showErrorBox("/p/b.jpg\n二番目");  // returns at once, as the first did
  platform.showErrorBox("/p/b.jpg\n二番目");  // the same problem is told once
  // A message without a path gets a Japanese lead line above it.
  platform.showErrorBox("read past the end of the TIFF");
  const std::vector<std::vector<QString>> expected = {
      {QStringLiteral("/p/a.jpg\nファイルまたはフォルダが見つかりません。")},
      {QStringLiteral("/p/b.jpg\n二番目")},
      {QStringLiteral("処理を完了できませんでした。\nread past the end of the TIFF")}};
  // Four calls give three boxes because the duplicate is dropped; each box must appear alone, and
  // closing the second with Escape and the others with Return shows both keys work.
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(QTest::qWaitFor([] { return !openErrorBoxes().empty(); }, 2000));
    EXPECT_EQ(openErrorBoxes(), expected[k]);
    EXPECT_TRUE(closeErrorBoxWithKey(k == 1 ? Qt::Key_Escape : Qt::Key_Return));
  }
  // After 200 ms no further box appears, so the duplicate was never queued.
  QTest::qWait(200);
  EXPECT_TRUE(openErrorBoxes().empty());
}

TEST(QtPlatform, AnErrorBoxWaitsForAMessageWindowAndShowsAboveTheWindowInUse) {
  QtPlatform platform;
  QWidget main;
  main.show();
  platform.setParentWidget(&main);
  // A window in use that is not the main one (the full screen): the box belongs to it.
  QDialog full(&main);
  full.setWindowModality(Qt::ApplicationModal);
  full.show();
  full.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &full; }, 2000));
  QDialog message(&full);
  // While a window with this property is shown, error boxes are held back.
  message.setProperty(kMessageWindowProperty, true);
  message.show();
  platform.showErrorBox("画像ファイル c.jpg\nのサムネイルを作成できません。");
  QTest::qWait(400);
  EXPECT_TRUE(openErrorBoxes().empty()) << "never over the message window";
  message.hide();
  full.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return !openErrorBoxes().empty(); }, 2000));
  // The box belongs to the window in use, the modal dialog, not to the main widget set as parent.
  EXPECT_EQ(platform.openErrorBox()->parentWidget(), &full);
  EXPECT_TRUE(closeErrorBoxWithKey(Qt::Key_Return));

  // A gate shut (a slideshow running) holds them too.
  bool gateOpen = false;
  // While the gate returns false boxes are held; once it returns true the held box appears with no
  // further call.
  platform.setErrorBoxGate([&] { return gateOpen; });
  platform.showErrorBox("画像ファイル d.jpg");
  QTest::qWait(400);
  EXPECT_TRUE(openErrorBoxes().empty());
  gateOpen = true;
  ASSERT_TRUE(QTest::qWaitFor([] { return !openErrorBoxes().empty(); }, 2000));
  EXPECT_TRUE(closeErrorBoxWithKey(Qt::Key_Return));
}

}  // namespace
}  // namespace lumika
