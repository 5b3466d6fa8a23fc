/*
 * Tests the commands that hand the displayed photo to another program: an application from a
 * desktop entry, the default opener, or a new window of this program. The fixture builds a photo
 * folder holding a .lmk file whose source exists and one whose source does not, plus a desktop
 * entry. Its context has editApps and saveSettings callbacks that record their calls. The tests
 * check which call reaches the fake platform, what the prompter shows, and that a .lmk file is
 * swapped for its source only after the user agrees.
 */
#include "core/session/open_with.h"

#include <gtest/gtest.h>

#include "core/library/displayed_photo.h"
#include "core/settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::ShownWindow;

// A minimal entry with a Name[ja], which the captions test expects to see as the menu caption.
const char* const kEntry = "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\nExec=viewer %f\n";

class OpenWithTest : public ::testing::Test {
 protected:
  OpenWithTest() {
    dir.write("photos/a.jpg", "jpeg");
    // a_jpg-001.lmk resolves back to a.jpg, which exists; gone_jpg.lmk has no source beside it.
    dir.write("photos/a_jpg-001.lmk", "lmk");
    dir.write("photos/gone_jpg.lmk", "lmk");
    entry = dir.write("apps/viewer.desktop", kEntry).string();
    displayed.folder = (dir.path() / "photos").string();
    displayed.fileName = "a.jpg";
  }
  OpenWithContext context() {
    OpenWithContext c{prompter, platform, settings, displayed};
    // editApps acts as the settings dialog: it counts calls and stores dialogChoice in appPath[1],
    // which the tests reach as application 2.
    c.editApps = [this] {
      ++dialogsShown;
      settings.appPath[1] = dialogChoice;
    };
    // Records how many new windows had started at the moment of saving, plus one.
    c.saveSettings = [this] { savedWith = platform.newWindows.size() + 1; };
    return c;
  }
  std::string photo(const std::string& name) { return (dir.path() / "photos" / name).string(); }
  std::vector<MessageLines> messages() const {
    std::vector<MessageLines> lines;
    for (const ShownWindow& w : prompter.shown) lines.push_back(w.lines);
    return lines;
  }

  test::TempDir dir;
  test::ScriptedPrompter prompter;
  test::FakePlatform platform;
  AppSettings settings;
  DisplayedPhoto displayed;
  std::string entry;
  std::string dialogChoice;
  int dialogsShown = 0;
  size_t savedWith = 0;
};

TEST_F(OpenWithTest, Captions) {
  // An unset slot is captioned with its number, and a readable entry with its Name.
  EXPECT_EQ(appMenuCaption(2, ""), "（アプリケーション２）");
  EXPECT_EQ(appMenuCaption(3, entry), "ビューア");
  EXPECT_EQ(appEditCaption(""), "（未設定）");
  // An entry that cannot be read (or is gone) is named by its file.
  EXPECT_EQ(appEditCaption((dir.path() / "apps/gimp.desktop").string()), "gimp");
}

TEST_F(OpenWithTest, ResolvesLumikaFilesToTheirSourceOnlyWhenTheUserAgrees) {
  // Answers are used in order, and only the answer 1 yields the source name.
  prompter.answers = {2, 1};
  EXPECT_EQ(ResolveOpenablePhoto(prompter, photo("a_jpg-001.lmk")), "");
  EXPECT_EQ(ResolveOpenablePhoto(prompter, photo("a_jpg-001.lmk")), "a.jpg");
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].kind, ShownWindow::kYesNo);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"現在、Lumika形式（.lmk）の写真を表示中です。",
                          "Lumika形式（.lmk）ファイルは、今現在、",
                          "他のソフトで開くことはできません。代わりに",
                          "元画像ファイル「a.jpg」", "を開きますか？"}));
}

TEST_F(OpenWithTest, RefusesPhotosThatAreNotFilesOfTheirFolder) {
  const MessageLines refused{"現在表示中の写真は、書庫ファイル内の写真か",
                             "もしくはファイルが移動されているため",
                             "他のソフトで開くことはできません。"};
  // A .lmk whose source is gone, a path inside an archive and a photo no longer in its folder all
  // give an empty result and the same three-line message.
  for (const std::string& path :
       {photo("gone_jpg.lmk"), (dir.path() / "photos/album.zip/inner/b.jpg").string(),
        photo("moved.jpg")}) {
    prompter.shown.clear();
    EXPECT_EQ(ResolveOpenablePhoto(prompter, path), "") << path;
    EXPECT_EQ(messages(), std::vector<MessageLines>{refused}) << path;
  }
  // An existing plain photo resolves to its own name.
  EXPECT_EQ(ResolveOpenablePhoto(prompter, photo("a.jpg")), "a.jpg");
}

TEST_F(OpenWithTest, LaunchesTheEntryWithTheFullPath) {
  settings.appPath[0] = entry;
  OpenWithContext c = context();
  // Application numbers count from 1, so 1 uses appPath[0]; the photo is passed as the full path
  // of the displayed folder and name.
  OpenWithApp(c, 1);
  ASSERT_EQ(platform.launched.size(), 1u);
  EXPECT_EQ(platform.launched[0].first, entry);
  EXPECT_EQ(platform.launched[0].second, photo("a.jpg"));
  EXPECT_TRUE(prompter.shown.empty());

  // A Lumika-format file hands its source over once the user agrees.
  displayed.fileName = "a_jpg-001.lmk";
  // OpenWithShell asks about the .lmk file in the same way, and the yes answer sends a.jpg to the
  // default opener.
  prompter.answers = {1};
  OpenWithShell(c);
  EXPECT_EQ(platform.openedWithDefault, std::vector<std::string>{photo("a.jpg")});
}

TEST_F(OpenWithTest, ARelativeFolderIsMadeAbsoluteSoANameCannotPassForAnOption) {
  const fs::path before = fs::current_path();
  // The relative folder photos is valid only inside dir; the previous directory is restored before
  // any assertion runs.
  fs::current_path(dir.path());
  dir.write("photos/-rf.jpg", "jpeg");
  displayed.folder = "photos";
  displayed.fileName = "-rf.jpg";
  settings.appPath[0] = entry;
  OpenWithContext c = context();
  OpenWithApp(c, 1);
  OpenNewWindow(c);
  fs::current_path(before);
  ASSERT_EQ(platform.launched.size(), 1u);
  // Both the launch and the new window get the absolute path, so -rf.jpg is never passed as a bare
  // argument.
  EXPECT_EQ(platform.launched[0].second, photo("-rf.jpg"));
  EXPECT_EQ(platform.newWindows, std::vector<std::string>{photo("-rf.jpg")});
}

TEST_F(OpenWithTest, UnsetApplicationOpensTheSettingsDialogFirst) {
  OpenWithContext c = context();
  OpenWithApp(c, 2);  // cancelled: nothing starts
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_TRUE(platform.launched.empty());
  // With dialogChoice set, the dialog fills appPath[1] and the launch follows within the same
  // call.
  dialogChoice = entry;
  OpenWithApp(c, 2);  // chosen in the dialog: it starts at once
  EXPECT_EQ(dialogsShown, 2);
  ASSERT_EQ(platform.launched.size(), 1u);
  EXPECT_EQ(platform.launched[0].first, entry);
}

TEST_F(OpenWithTest, EntriesThatCannotStartAreReportedBeforeAnythingStarts) {
  const std::string noExec =
      dir.write("apps/noexec.desktop", "[Desktop Entry]\nType=Application\nName=Broken\n").string();
  const std::string junk = dir.write("apps/junk.desktop", "\x01\x02 not an entry").string();
  const std::string hidden =
      dir.write("apps/hidden.desktop", "[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n")
          .string();
  // A missing file and an entry marked Hidden get the same not-found message; an entry without
  // Exec or without a [Desktop Entry] group is named, by its Name or else by its file name, and
  // the reason is added.
  const MessageLines missing{"アプリケーションのショートカットが", "見つかりませんでした。"};
  const struct {
    std::string path;
    MessageLines lines;
  } cases[] = {
      {(dir.path() / "apps/none.desktop").string(), missing},
      {hidden, missing},
      {noExec,
       {"アプリケーションのショートカット「Broken」は、", "起動できる形式ではありません。",
        "（起動するコマンド（Exec）が書かれていません）"}},
      {junk,
       {"アプリケーションのショートカット「junk」は、", "起動できる形式ではありません。",
        "（[Desktop Entry] の項目がありません）"}},
  };
  for (const auto& k : cases) {
    prompter.shown.clear();
    settings.appPath[2] = k.path;
    OpenWithContext c = context();
    OpenWithApp(c, 3);
    EXPECT_EQ(messages(), std::vector<MessageLines>{k.lines}) << k.path;
  }
  // None of the bad entries reached the launcher.
  EXPECT_TRUE(platform.launched.empty());
}

TEST_F(OpenWithTest, AFailedStartIsTold) {
  settings.appPath[0] = entry;
  // The platform's error text follows each failure line: under the entry's Name for an
  // application, and under a fixed line for the default opener.
  platform.launchError = "Failed to execute child process";
  OpenWithContext c = context();
  OpenWithApp(c, 1);
  OpenWithShell(c);
  EXPECT_EQ(messages(),
            (std::vector<MessageLines>{
                {"「ビューア」を起動できませんでした。", "Failed to execute child process"},
                {"写真を開くアプリケーションを起動できませんでした。",
                 "Failed to execute child process"}}));
}

TEST_F(OpenWithTest, PanoramaAndNoPhotoStopEveryCommand) {
  settings.appPath[0] = entry;
  OpenWithContext c = context();
  // Panorama mode stops all three commands; then an empty file name stops them again, each command
  // with its own message, and neither the launcher nor the dialog is reached.
  c.panorama = true;
  OpenWithApp(c, 1);
  OpenWithShell(c);
  OpenNewWindow(c);
  c.panorama = false;
  displayed.fileName.clear();
  OpenWithApp(c, 1);
  OpenWithShell(c);
  OpenNewWindow(c);
  const std::vector<MessageLines> expected = {
      {"現在パノラマモードになっていますので", "他のアプリケーションで開くことはできません。",
       "開きたい写真をダブルクリックしたのち", "このメニューを実行してください。"},
      {"現在パノラマモードになっていますので", "他のアプリケーションで開くことはできません。",
       "開きたい写真をダブルクリックしたのち", "このメニューを実行してください。"},
      {"現在パノラマモードになっていますので", "新しいウィンドウで開くことはできません。",
       "開きたい写真をダブルクリックしたのち", "このメニューを実行してください。"},
      {"このメニューは、現在表示されている写真を", "他のアプリケーションで開きたいとき",
       "に使います。"},
      {"このメニューは、現在表示されている写真を", "インターネットエクスプローラで開きたいとき",
       "に使います。"},
      {"このメニューは、現在表示されている写真を", "新しいウィンドウで開きたいときに使います。"},
  };
  EXPECT_EQ(messages(), expected);
  EXPECT_TRUE(platform.launched.empty() && platform.openedWithDefault.empty() &&
              platform.newWindows.empty());
  EXPECT_EQ(dialogsShown, 0);
}

TEST_F(OpenWithTest, NewWindowSavesFirstAndPassesThePhotoAsDisplayed) {
  OpenWithContext c = context();
  displayed.fileName = "gone_jpg.lmk";  // its source is missing: still passed, unresolved
  // A new window gets the displayed path as it stands, with no .lmk resolution and no archive
  // check, unlike the other two commands.
  OpenNewWindow(c);
  displayed.folder = (dir.path() / "photos/album.zip/inner").string();
  displayed.fileName = "b.jpg";
  OpenNewWindow(c);
  EXPECT_EQ(platform.newWindows,
            (std::vector<std::string>{photo("gone_jpg.lmk"),
                                      (dir.path() / "photos/album.zip/inner/b.jpg").string()}));
  EXPECT_EQ(savedWith, 2u);  // saved before the second copy started
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace lumika
