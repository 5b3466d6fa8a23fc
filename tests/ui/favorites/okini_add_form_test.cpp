/*
 * Tests the dialog that adds the displayed photo to favorites, driven through the main window's
 * menu items and command registry. Each test calls start, which writes the three store files into
 * the session's data paths, builds a FavoritesStore over them and binds the add command with a
 * FavoritesAddBinder. The binder's openFavoritesWindow callback only records the key it gets.
 * addThroughMenu queues a handler for the next modal window and then triggers the menu item, so
 * the dialog is checked and closed from inside its own modal loop. Results are read back from the
 * line files and from the messages the prompter recorded.
 */
#include "ui/favorites/okini_add_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include "../shell/modal_driver.h"
#include "core/favorites/favorites_session.h"
#include "core/favorites/favorites_store.h"
#include "core/session/main_session.h"
#include "core/text/text_file.h"
#include "support/main_form_fixture.h"
#include "ui/favorites/favorites_add_binder.h"
#include "ui/favorites/favorites_folder_tree.h"
#include "ui/files/make_folder_form.h"
#include "ui/frame/command_registry.h"
#include "ui/shell/main_form.h"

namespace lumika {
namespace {

// The main window with the add command bound, a store in its data folder, and the photo
// /photos/p.jpg on screen.
class OkiniAddFormTest : public test::MainFormFixture {
 protected:
  // Each argument becomes the lines of one store file: the favorites folders, the keys and the
  // photo sources, in that order. The files are written before the store and binder are built, so
  // anything that reads them sees the given lines.
  void start(const std::vector<std::string>& folders = {},
             const std::vector<std::string>& keys = {},
             const std::vector<std::string>& sources = {}) {
    makeMainForm();
    writeTextLinesAtomic(session->paths.favoritesFolders, folders);
    writeTextLinesAtomic(session->paths.favoritesList, keys);
    writeTextLinesAtomic(session->paths.favoritesSecond, sources);
    store = std::make_unique<FavoritesStore>(
        FavoritesFiles{session->paths.favoritesFolders, session->paths.favoritesList,
                       session->paths.favoritesSecond, session->paths.thumbDir},
        prompter);
    // The binder holds the form, session, store and favorites session. It is declared after store
    // and favorites, so it is destroyed before them.
    binder = std::make_unique<FavoritesAddBinder>(*form, *session, *store, favorites);
    // The favorites window is not opened here; each key it would open on is appended, so a test
    // can check whether a successful addition happened.
    binder->openFavoritesWindow = [this](const std::string& key) { windowOpenedOn.push_back(key); };
    showMainForm();
    forgetFirstRunLines();
    // By default every test starts with /photos/p.jpg displayed; tests that need another file or
    // no photo call display again.
    display("/photos", "p.jpg");
  }
  void display(const std::string& folder, const std::string& name) {
    session->displayed.folder = folder;
    session->displayed.fileName = name;
  }
  // The menu item, with the action done in the dialog.
  void addThroughMenu(std::function<void(TOkiniAddForm&)> action) {
    // The dialog runs modally inside the menu action's trigger, so the handler has to be queued
    // before the trigger below.
    test::onModalWindow([action](QWidget* w) {
      auto* dialog = qobject_cast<TOkiniAddForm*>(w);
      // A failed ASSERT returns only from this lambda, so action is never called with a null
      // dialog.
      ASSERT_NE(dialog, nullptr);
      action(*dialog);
    });
    form->menuAction("OkiniAddMenu")->trigger();
  }
  std::vector<std::string> lines(const std::string& file) {
    // An unreadable or missing file gives an empty vector, so it compares equal to an empty file.
    return readTextLines(file).value_or(std::vector<std::string>{});
  }

  std::unique_ptr<FavoritesStore> store;
  FavoritesSession favorites;
  std::unique_ptr<FavoritesAddBinder> binder;
  // Keys passed to openFavoritesWindow, in call order; it stays empty when no addition succeeds.
  std::vector<std::string> windowOpenedOn;
};

// The key is the current folder, a backslash, then the name. With the name cleared, the file name
// is used: "旅行\\京都" and "p.jpg" give "旅行\\京都\\p.jpg". The source line is the displayed folder
// joined with the file name.
TEST_F(OkiniAddFormTest, AnEmptyNameStoresTheFileNameAndTheWindowOpensOnIt) {
  start({"旅行", "旅行\\京都"});
  favorites.currentFolder = "旅行\\京都";
  addThroughMenu([](TOkiniAddForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("お気に入りへの追加"));
    EXPECT_EQ(dialog.width(), 209);
    EXPECT_EQ(dialog.NameEdit->text(), QStringLiteral("p.jpg"));
    EXPECT_EQ(dialog.folder(), "旅行\\京都");
    ASSERT_EQ(dialog.OAFolderTree->selectedItems().size(), 1);
    EXPECT_EQ(dialog.OAFolderTree->selectedItems()[0]->text(0), QStringLiteral("京都"));
    dialog.ClearBtn->click();
    EXPECT_EQ(dialog.NameEdit->text(), QString());
    EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit);
    dialog.KetteiBtn->click();
  });
  EXPECT_EQ(lines(session->paths.favoritesList), std::vector<std::string>{"旅行\\京都\\p.jpg"});
  EXPECT_EQ(lines(session->paths.favoritesSecond), std::vector<std::string>{"/photos/p.jpg"});
  EXPECT_EQ(favorites.keyToShow, "旅行\\京都\\p.jpg");
  EXPECT_EQ(favorites.currentFolder, "旅行\\京都");
  EXPECT_EQ(windowOpenedOn, std::vector<std::string>{"旅行\\京都\\p.jpg"});
  EXPECT_TRUE(session->appReady);
}

// Two refusals in turn: the proposed name p.jpg is already a key, and "a?b" holds a forbidden
// character. Each refusal keeps the dialog open and shows one message. Enter in the name field
// then commits "二枚目".
TEST_F(OkiniAddFormTest, RefusedNamesKeepTheDialogOpenAndWriteNothing) {
  start({}, {"p.jpg"}, {"/elsewhere/p.jpg"});
  addThroughMenu([this](TOkiniAddForm& dialog) {
    dialog.KetteiBtn->click();  // p.jpg is a key already
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit);
    dialog.NameEdit->setText(QStringLiteral("a?b"));
    dialog.KetteiBtn->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(lines(session->paths.favoritesList), std::vector<std::string>{"p.jpg"});
    dialog.NameEdit->setText(QStringLiteral("二枚目"));
    QTest::keyClick(dialog.NameEdit, Qt::Key_Return);  // Enter in the name field is 決定
  });
  // One message per refused try; the successful addition shows none.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"入力された写真名は、すでにお気に入りに存在します。",
                          "写真名を変更後、再度「決定」なさってください。"}));
  EXPECT_EQ(prompter.shown[1].lines,
            MessageLines{"お気に入り名に「\\/:*?\"<>|」の文字は使用できません。"});
  // New keys and sources are appended after the existing lines, so the two files stay
  // line-for-line parallel.
  EXPECT_EQ(lines(session->paths.favoritesList), (std::vector<std::string>{"p.jpg", "二枚目"}));
  EXPECT_EQ(lines(session->paths.favoritesSecond),
            (std::vector<std::string>{"/elsewhere/p.jpg", "/photos/p.jpg"}));
}

// The name is 66 'n's plus ".jpg", 70 characters in all. That is longer than the 64 a user may
// type.
TEST_F(OkiniAddFormTest, ALongFileNameIsProposedWholeAndTypingStopsAt64) {
  start();
  const std::string longName = std::string(66, 'n') + ".jpg";  // 70 characters
  display("/photos", longName);
  addThroughMenu([&](TOkiniAddForm& dialog) {
    EXPECT_EQ(dialog.NameEdit->text().toStdString(), longName);
    dialog.NameEdit->setFocus();
    dialog.NameEdit->end(false);
    // While the proposed name is over 64 characters, typing at the end cannot lengthen it. After
    // one deletion it stays at 69, so the limit follows the shortened length.
    QTest::keyClick(dialog.NameEdit, Qt::Key_X);  // no longer than proposed
    EXPECT_EQ(dialog.NameEdit->text().size(), 70);
    QTest::keyClick(dialog.NameEdit, Qt::Key_Backspace);
    QTest::keyClick(dialog.NameEdit, Qt::Key_X);  // shortened, it stays shorter
    EXPECT_EQ(dialog.NameEdit->text().size(), 69);
    dialog.ClearBtn->click();
    // After clearing, typing 70 characters yields only 64.
    QTest::keyClicks(dialog.NameEdit, QString(70, QLatin1Char('t')));
    EXPECT_EQ(dialog.NameEdit->text(), QString(64, QLatin1Char('t')));
    // Setting the text directly, rather than typing it, lets the whole 70-character name be
    // committed and stored.
    dialog.NameEdit->setText(QString::fromStdString(longName));
    dialog.KetteiBtn->click();
  });
  EXPECT_EQ(lines(session->paths.favoritesList), std::vector<std::string>{longName});
}

TEST_F(OkiniAddFormTest, AFavoriteThatCannotBeSavedIsNotAddedAndTheUserIsTold) {
  start();
  // Something that is no file stands in Okini.dat's place: it cannot be read or written.
  std::filesystem::remove(session->paths.favoritesList);
  // A directory with the file's name makes both reading and writing Okini.dat fail.
  std::filesystem::create_directory(session->paths.favoritesList);
  prompter.shown.clear();
  bool stayedOpen = false;
  addThroughMenu([&](TOkiniAddForm& dialog) {
    // Opening the dialog reads the store and may already report its failure; clearing here keeps
    // only the message caused by 決定.
    prompter.shown.clear();  // what the store said when it was read
    dialog.KetteiBtn->click();
    stayedOpen = dialog.isVisible();
    EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit);
    // The failed save leaves the dialog open, so it is rejected to let the menu trigger return.
    dialog.reject();
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines.at(0), "お気に入りに追加できませんでした。");
  EXPECT_EQ(prompter.shown[0].lines.at(1), "（ファイル「Okini.dat」に書き込めません）");
  EXPECT_TRUE(windowOpenedOn.empty());
  EXPECT_TRUE(store->keys().empty());
  // The sources file gains no line either, so a failed key write adds nothing partial.
  EXPECT_EQ(lines(session->paths.favoritesSecond), std::vector<std::string>{});
}

TEST_F(OkiniAddFormTest, ALumikaFormatFileIsStoredAsItself) {
  start();
  // A name ending in .lmk is stored under the same file name and source as any other photo.
  display("/photos", "p_jpg.lmk");
  addThroughMenu([](TOkiniAddForm& dialog) { dialog.KetteiBtn->click(); });
  EXPECT_EQ(lines(session->paths.favoritesSecond), std::vector<std::string>{"/photos/p_jpg.lmk"});
  EXPECT_EQ(lines(session->paths.favoritesList), std::vector<std::string>{"p_jpg.lmk"});
}

TEST_F(OkiniAddFormTest, AFolderMadeInTheDialogStaysWhenTheDialogIsCancelled) {
  start({"a"});
  // A current folder that is not in the folder list makes the dialog select the root, shown as the
  // empty string.
  favorites.currentFolder = "gone";  // no longer listed: the dialog starts at the root
  addThroughMenu([](TOkiniAddForm& dialog) {
    EXPECT_EQ(dialog.folder(), "");
    // MakeBtn opens a second modal dialog from inside this one, so its handler is queued before
    // the click.
    test::onModalWindow([](QWidget* w) {
      auto* make = qobject_cast<TMakeFolderForm*>(w);
      ASSERT_NE(make, nullptr);
      make->NameEdit->setText(QStringLiteral("新規"));
      make->MakeBtn->click();
    });
    dialog.MakeBtn->click();
    EXPECT_EQ(dialog.folder(), "新規");
    // Escape from DummyBtn cancels the add dialog. The folder just made is already written to
    // OkiniF.dat, ahead of the existing "a".
    QTest::keyClick(dialog.DummyBtn, Qt::Key_Escape);
  });
  EXPECT_EQ(lines(session->paths.favoritesFolders), (std::vector<std::string>{"新規", "a"}));
  EXPECT_TRUE(lines(session->paths.favoritesList).empty());
  EXPECT_TRUE(windowOpenedOn.empty());
  EXPECT_EQ(favorites.currentFolder, "gone");  // only a successful addition changes it
}

TEST_F(OkiniAddFormTest, KeysWalkTheFoldersUnlessTheNameFieldHasTheFocus) {
  start({"a", "b"});
  addThroughMenu([](TOkiniAddForm& dialog) {
    // The keys go where the focus is, as a user's would.
    auto key = [&dialog](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
      // Keys go to whatever widget has the focus at that moment, so the moves below depend on
      // where focus currently sits.
      QTest::keyClick(dialog.focusWidget(), k, mods);
    };
    // In the name field (its text selected on entry) the keys edit the name.
    ASSERT_EQ(dialog.focusWidget(), dialog.NameEdit);
    // The name text is selected on entry, so D replaces it with "d". Down inside the name field
    // leaves the folder at the root.
    key(Qt::Key_D);
    key(Qt::Key_Down);
    EXPECT_EQ(dialog.NameEdit->text(), QStringLiteral("d"));
    EXPECT_EQ(dialog.folder(), "");
    dialog.DummyBtn->setFocus();
    // From DummyBtn the letters move through the folder list, which is in the order root "", "a",
    // "b": Down and D move one step down, E and Up one step up.
    key(Qt::Key_Down);
    EXPECT_EQ(dialog.folder(), "a");
    key(Qt::Key_D);
    EXPECT_EQ(dialog.folder(), "b");
    key(Qt::Key_E);
    EXPECT_EQ(dialog.folder(), "a");
    key(Qt::Key_Up);
    EXPECT_EQ(dialog.folder(), "");
    // The wheel over the folder panel walks the same way.
    auto wheel = [&dialog](int delta) {
      QWidget* viewport = dialog.OAFolderTree->viewport();
      const QPointF at(10, 10);
      QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &event);
    };
    // A -120 delta, one notch toward the user, steps down one folder; +120 steps back up. The
    // event goes to the viewport, where the tree receives wheel input.
    wheel(-120);
    EXPECT_EQ(dialog.folder(), "a");
    wheel(120);
    EXPECT_EQ(dialog.folder(), "");
    QWidget* before = dialog.focusWidget();
    // Tab is consumed, so focus does not move between the dialog's controls.
    key(Qt::Key_Tab);  // no dialog navigation
    EXPECT_EQ(dialog.focusWidget(), before);
    key(Qt::Key_Return);  // to the name field, not 決定
    EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit);
    EXPECT_TRUE(dialog.isVisible());
    key(Qt::Key_D, Qt::ControlModifier);  // closes, from the name field too
  });
  EXPECT_TRUE(lines(session->paths.favoritesList).empty());
  EXPECT_TRUE(windowOpenedOn.empty());
}

// Each case pairs whether a photo is shown, the panorama mode and where the command came from with
// the messages expected. Without a photo, the menu explains and a key stays silent. Any nonzero
// panorama mode, 3 or 1, is reported from either source.
TEST_F(OkiniAddFormTest, NoPhotoAndPanoramaModeAreTold) {
  const MessageLines noPhoto{"このメニューは、現在表示されている写真を",
                             "「お気に入り」に追加したいときに使います。"};
  const MessageLines panorama{
      "現在パノラマモードになっていますので", "お気に入りへの追加はできません。",
      "お気に入りへ追加したい写真をダブルクリックしたのち", "追加をおこなってください。"};
  struct Case {
    bool photo;
    int panoramaMode;
    CommandSource source;
    std::vector<MessageLines> shown;
  };
  const Case cases[] = {
      {false, 0, CommandSource::kMenu, {noPhoto}},
      {false, 0, CommandSource::kKey, {}},
      {true, 3, CommandSource::kMenu, {panorama}},
      {true, 1, CommandSource::kKey, {panorama}},
  };
  start();
  for (const Case& c : cases) {
    // The trace number mixes source and mode, so a failure names its case.
    SCOPED_TRACE(static_cast<int>(c.source) * 10 + c.panoramaMode);
    prompter.shown.clear();
    // An empty folder and file name mean no photo is displayed.
    display(c.photo ? "/photos" : "", c.photo ? "p.jpg" : "");
    session->panoramaMode = c.panoramaMode;
    if (c.source == CommandSource::kMenu) {
      form->menuAction("OkiniAddMenuP")->trigger();
    } else {
      form->commands().run(CommandId::kAddToFavorites, {c.source});
    }
    std::vector<MessageLines> shown;
    for (const auto& window : prompter.shown) shown.push_back(window.lines);
    EXPECT_EQ(shown, c.shown);
  }
  // The favorites window's own request works without the menu: silent.
  display("", "");
  session->panoramaMode = 0;
  prompter.shown.clear();
  // With nothing displayed, this request from the favorites window shows no message and stores
  // nothing.
  binder->AddDisplayedToFavorites(false);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(lines(session->paths.favoritesList).empty());
}

}  // namespace
}  // namespace lumika
