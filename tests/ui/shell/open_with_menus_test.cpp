#include "ui/shell/open_with_menus.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/settings/app_settings.h"
#include "ui/shell/app_set_form.h"
#include "ui/shell/apps_fixture.h"
#include "ui/shell/modal_driver.h"

namespace lumika {
namespace {

using test::onModalWindow;

class OpenWithMenusTest : public test::AppsFixture {
 protected:
  // Opens the dialog through the item, lets `act` work the dialog and closes it with `button`.
  void editApps(const std::function<void(TAppSetForm&)>& act, const char* button,
                const char* item = "AppSetMenu") {
    bool seen = false;
    onModalWindow([&](QWidget* w) {
      auto* dialog = qobject_cast<TAppSetForm*>(w);
      if (!dialog) return;
      seen = true;
      act(*dialog);
      dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
    trigger(item);
    EXPECT_TRUE(seen);
  }
  // Presses the browse button of a row, choosing `entry` in the file dialog (nothing when
  // empty); returns the folder the file dialog started in.
  QString browse(TAppSetForm& dialog, int row, const std::string& entry) {
    QString startFolder;
    onModalWindow([&](QWidget* w) {
      auto* files = qobject_cast<QFileDialog*>(w);
      if (!files) return;
      startFolder = files->directory().absolutePath();
      EXPECT_EQ(files->windowTitle(), QStringLiteral("アプリケーションのショートカットを選択してください"));
      if (entry.empty()) return static_cast<QDialog*>(files)->reject();
      files->selectFile(QString::fromStdString(entry));
      static_cast<QDialog*>(files)->accept();
    });
    dialog.FolderBtn[static_cast<size_t>(row)]->click();
    return startFolder;
  }
};

TEST_F(OpenWithMenusTest, ChoosingClearingAndCancellingApplications) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(caption("MApp1Menu"), QStringLiteral("（アプリケーション１）"));

  QString allUsersFolder, ownFolder;
  editApps(
      [&](TAppSetForm& d) {
        EXPECT_EQ(d.AppEdit[0]->text(), QStringLiteral("（未設定）"));
        EXPECT_TRUE(d.AllUserChk->isChecked());
        allUsersFolder = browse(d, 0, commonEntry);
        EXPECT_EQ(d.AppEdit[0]->text(), QStringLiteral("ビューア"));
        // Unchecked: the user's own applications.
        QTest::mouseClick(d.AllUserLbl, Qt::LeftButton);
        EXPECT_FALSE(d.AllUserChk->isChecked());
        ownFolder = browse(d, 2, userEntry);
      },
      "KetteiBtn");
  EXPECT_EQ(allUsersFolder.toStdString(), platform.folders.commonPrograms);
  EXPECT_EQ(ownFolder.toStdString(), platform.folders.programs);
  EXPECT_EQ(session->settings.appPath,
            (std::array<std::string, 3>{commonEntry, "", userEntry}));
  EXPECT_EQ(caption("MApp1Menu"), QStringLiteral("ビューア"));
  EXPECT_EQ(caption("App1Menu"), QStringLiteral("ビューア"));
  EXPECT_EQ(caption("App3Menu"), QStringLiteral("Mine && Yours"));
  // Saved at once: line 11 of the settings file.
  AppSettings saved;
  ASSERT_TRUE(LoadSettings(data.path() / kSettingsFileName, saved).fileRead);
  EXPECT_EQ(saved.appPath[0], commonEntry);

  // Cleared and cancelled: nothing changes.
  editApps([&](TAppSetForm& d) { d.ClearBtn[0]->click(); }, "CancelBtn");
  EXPECT_EQ(session->settings.appPath[0], commonEntry);
  // Cleared and confirmed: the caption of an unset application comes back.
  editApps(
      [&](TAppSetForm& d) {
        d.ClearBtn[0]->click();
        EXPECT_EQ(d.AppEdit[0]->text(), QStringLiteral("（未設定）"));
        browse(d, 1, "");  // a cancelled browse leaves the row as it was
        EXPECT_EQ(d.AppEdit[1]->text(), QStringLiteral("（未設定）"));
      },
      "KetteiBtn");
  EXPECT_EQ(session->settings.appPath[0], "");
  EXPECT_EQ(caption("MApp1Menu"), QStringLiteral("（アプリケーション１）"));
  EXPECT_EQ(caption("App1Menu"), QStringLiteral("（アプリケーション１）"));
}

TEST_F(OpenWithMenusTest, MenusHandTheDisplayedPhotoOver) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  // Application 2 is not set: its dialog comes first, and cancelling it starts nothing.
  editApps([](TAppSetForm&) {}, "CancelBtn", "MApp2Menu");
  EXPECT_TRUE(platform.launched.empty());

  session->settings.appPath[1] = commonEntry;
  trigger("App2Menu");
  trigger("MIEOpenMenu");
  trigger("NewOpenMenu");
  using Launch = std::pair<std::string, std::string>;
  EXPECT_EQ(platform.launched, std::vector<Launch>{Launch(commonEntry, photo("a.jpg"))});
  EXPECT_EQ(platform.openedWithDefault, std::vector<std::string>{photo("a.jpg")});
  EXPECT_EQ(platform.newWindows, std::vector<std::string>{photo("a.jpg")});
  EXPECT_TRUE(prompter.shown.empty());

  // In a panorama nothing is handed over.
  trigger("PanoramicMenu");
  trigger("MNewOpenMenu");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[1], "新しいウィンドウで開くことはできません。");
  EXPECT_EQ(platform.newWindows.size(), 1u);
}

}  // namespace
}  // namespace lumika
