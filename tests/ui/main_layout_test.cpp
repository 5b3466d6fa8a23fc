/*
 * Checks the main window's layout for each display size and for custom sizes, the checks and
 * captions restored from a stored settings file, the menu tree, and the pictures behind the view,
 * strip and histogram. writeSettings stores a settings file before a MainSession is made, so the
 * session starts as on a later run, not a first start. storedSettings gives the minimum for that:
 * the Pictures folder and a window position. settingsLine reads the saved file back to see what
 * the form wrote.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "core/settings/app_settings.h"
#include "core/text/text_file.h"
#include "support/main_window_controls.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Lets table rows give geometries as left, top, width and height.
QRect rect(int l, int t, int w, int h) { return QRect(l, t, w, h); }

class MainLayoutTest : public ::testing::Test {
 protected:
  MainLayoutTest() {
    fs::create_directories(home.path() / "Pictures");
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
  }
  // Writes a settings file as a previous run would have left it.
  void writeSettings(const AppSettings& s) {
    // Writes the file under kSettingsFileName in the data folder the session is later given.
    ASSERT_TRUE(SaveSettingsInitial(data.path() / kSettingsFileName, s));
  }
  AppSettings storedSettings() {
    AppSettings s;
    s.folder[0] = platform.folders.pictures;
    s.windowLeft = 10;
    s.windowTop = 10;
    return s;
  }
  std::string settingsLine(int line) {
    const auto lines = readTextLines(data.path() / kSettingsFileName);
    // line counts from 1, so settingsLine(7) reads lines[6]; an unreadable file gives an empty
    // string.
    return lines ? (*lines)[line - 1] : std::string();
  }
  test::TempDir data;
  test::TempDir home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
};

// Each preset item is triggered in turn and the client size, the view at its nominal size and
// every side panel are compared with the table. Size640Menu hides GashitsuPnl and shows the short
// label "Q" at x 129 instead; the two larger presets give the explorer and open buttons longer
// captions.
TEST_F(MainLayoutTest, DisplaySizeItemsLayTheWindowOut) {
  writeSettings(storedSettings());
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));

  // Field names follow the widgets: view is ViewImg, henshu HenshuPnl, folder FolderPnl, subFolder
  // SubFolderPnl, histgram HistgramPnl, gashitsu GashitsuPnl, exif ExifPnl and sideBou SideBouPnl.
  struct Case {
    const char* item;
    const char* code;
    QSize client;
    QRect view, henshu, folder, subFolder, histgram;
    bool gashitsuShown;
    QRect gashitsu, exif, sideBou;
    const char *explorer, *open;
  };
  // clang-format off
  const Case cases[] = {
      {"Size480Menu", "1", {791, 433}, rect(149, 71, 480, 360), rect(728, 1, 61, 68),
       rect(1, 72, 146, 359), rect(4, 110, 138, 220), rect(631, 221, 146, 94), true,
       rect(631, 72, 68, 94), rect(631, 314, 146, 117), rect(776, 221, 1, 210), "ﾏｲｺﾝ", "上記以外"},
      {"Size640Menu", "2", {791, 553}, rect(149, 71, 640, 480), rect(728, 1, 61, 68),
       rect(1, 72, 146, 270), rect(4, 110, 138, 131), rect(1, 341, 146, 94), false,
       QRect(), rect(1, 434, 146, 117), rect(146, 342, 1, 209), "ﾏｲｺﾝ", "上記以外"},
      {"Size1024Menu", "8", {1240, 841}, rect(214, 71, 1024, 768), rect(728, 1, 149, 68),
       rect(1, 72, 211, 558), rect(4, 110, 203, 418), rect(1, 629, 144, 94), true,
       rect(144, 629, 68, 94), rect(1, 722, 211, 117), rect(211, 629, 1, 210), "ﾏｲｺﾝﾋﾟｭｰﾀ",
       "上記以外から"},
      {"Size800Menu", "3", {1016, 673}, rect(214, 71, 800, 600), rect(728, 1, 149, 68),
       rect(1, 72, 211, 390), rect(4, 110, 203, 251), rect(1, 461, 144, 94), true,
       rect(144, 461, 68, 94), rect(1, 554, 211, 117), rect(211, 461, 1, 210), "ﾏｲｺﾝﾋﾟｭｰﾀ",
       "上記以外から"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = form.menuAction(c.item);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    // The seventh settings line holds the size code right after the trigger, e.g. "2" for
    // Size640Menu.
    EXPECT_EQ(settingsLine(7), c.code);  // saved before the layout changes
    EXPECT_EQ(form.centralWidget()->size(), c.client);
    EXPECT_EQ(form.width(), c.client.width());
    EXPECT_EQ(test::controlsOf(form).ViewImg->geometry(), c.view);
    EXPECT_EQ(form.DisplayWidth(), c.view.width());
    EXPECT_EQ(form.DisplayHeight(), c.view.height());
    EXPECT_EQ(form.viewPicture().width(), c.view.width());
    // The render target's bottom-right pixel is grey, so the target was resized to the new view
    // and cleared.
    EXPECT_EQ(form.viewPicture().pixel(c.view.width() - 1, c.view.height() - 1),
              (Rgb{128, 128, 128}));
    EXPECT_EQ(test::controlsOf(form).HenshuPnl->geometry(), c.henshu);
    // HenshuMigiPnl stays a one-pixel strip at HenshuPnl's right edge, e.g. x 60 in a 61-wide
    // panel.
    EXPECT_EQ(test::controlsOf(form).HenshuMigiPnl->geometry(), rect(c.henshu.width() - 1, 0, 1, 68));
    EXPECT_EQ(test::controlsOf(form).FolderPnl->geometry(), c.folder);
    EXPECT_EQ(test::controlsOf(form).FolderLblPnl->width(), c.folder.width() - 4);
    EXPECT_EQ(test::controlsOf(form).FolderBtn[2]->x(), c.folder.width() - 28);
    EXPECT_EQ(test::controlsOf(form).SubFolderPnl->geometry(), c.subFolder);
    // Derived sizes: FolderLblPnl 4 narrower than FolderPnl, FolderBtn[2] 28 from its right, and
    // FolderTree 6 narrower and 12 shorter than SubFolderPnl, e.g. 132x208 for the 480 preset's
    // 138x220.
    EXPECT_EQ(test::controlsOf(form).FolderTree->size(), QSize(c.subFolder.width() - 6, c.subFolder.height() - 12));
    EXPECT_EQ(test::controlsOf(form).HistgramPnl->geometry(), c.histgram);
    EXPECT_EQ(test::controlsOf(form).GashitsuPnl->isVisible(), c.gashitsuShown);
    EXPECT_EQ(test::controlsOf(form).GashitsuModeSLbl->isVisible(), !c.gashitsuShown);
    if (c.gashitsuShown) {
      EXPECT_EQ(test::controlsOf(form).GashitsuPnl->geometry(), c.gashitsu);
      EXPECT_EQ(test::controlsOf(form).GashitsuModeLbl->text(), QStringLiteral("【高画質】"));
    } else {
      EXPECT_EQ(test::controlsOf(form).GashitsuModeSLbl->text(), QStringLiteral("Q"));
      EXPECT_EQ(test::controlsOf(form).GashitsuModeSLbl->x(), 129);
    }
    EXPECT_EQ(test::controlsOf(form).ExifPnl->geometry(), c.exif);
    // HidukeLbl sits 59 from ExifPnl's right edge, e.g. x 87 in a 146-wide panel, and FileSizeLbl
    // ends one pixel short of that edge.
    EXPECT_EQ(test::controlsOf(form).HidukeLbl->x(), c.exif.width() - 59);
    EXPECT_EQ(test::controlsOf(form).FileNameLbl->width(), c.exif.width() - 2);  // no date shown
    EXPECT_EQ(test::controlsOf(form).FileSizeLbl->x() + test::controlsOf(form).FileSizeLbl->width(), c.exif.width() - 1);
    EXPECT_EQ(test::controlsOf(form).SideBouPnl->geometry(), c.sideBou);
    EXPECT_EQ(test::controlsOf(form).ExplorerBtn->text(), QString::fromUtf8(c.explorer));
    EXPECT_EQ(test::controlsOf(form).OpenBtn->text(), QString::fromUtf8(c.open));
    EXPECT_EQ(test::controlsOf(form).OkiniBtn->text(), QStringLiteral("お気に入り"));
    EXPECT_EQ(form.menuAction("SizeNiniMenu")->text(), QStringLiteral("任意の大きさ"));
  }
}

// A stored custom 600x450 in fast mode takes the 640 preset's client size, hides GashitsuPnl and
// shows "S" at x 130, one right of where "Q" sits. The custom item's caption then carries the
// size.
TEST_F(MainLayoutTest, CustomSizesPickTheirLayoutAndCaption) {
  AppSettings s = storedSettings();
  s.displaySize = 4;
  s.customWidth = 600;
  s.customHeight = 450;
  s.qualityMode = 1;  // fast
  writeSettings(s);
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
  EXPECT_EQ(form.centralWidget()->size(), QSize(791, 553));
  EXPECT_EQ(test::controlsOf(form).ViewImg->geometry(), rect(149, 71, 600, 450));
  EXPECT_FALSE(test::controlsOf(form).GashitsuPnl->isVisible());
  EXPECT_EQ(test::controlsOf(form).GashitsuModeSLbl->text(), QStringLiteral("S"));
  EXPECT_EQ(test::controlsOf(form).GashitsuModeSLbl->x(), 130);
  EXPECT_TRUE(form.menuAction("SizeNiniMenu")->isChecked());
  EXPECT_EQ(form.menuAction("SizeNiniMenu")->text(), QStringLiteral("任意（600x450）"));
  // Choosing the custom item leaves the check where it is until the size changes.
  form.menuAction("Size480Menu")->trigger();
  form.menuAction("SizeNiniMenu")->trigger();
  EXPECT_TRUE(form.menuAction("Size480Menu")->isChecked());

  struct Case {
    int w, h;
    QSize client;
    QPoint viewAt;
    bool fullCaptions;
  };
  for (const Case& c :
       {Case{900, 500, {1240, 841}, {214, 71}, true}, Case{400, 300, {791, 433}, {149, 71}, true},
        Case{700, 500, {1016, 673}, {214, 71}, true}}) {
    session.settings.displaySize = 4;
    session.settings.customWidth = c.w;
    session.settings.customHeight = c.h;
    // ApplyLayout reads session.settings directly, so the loop changes the size without going
    // through a menu item.
    form.ApplyLayout();
    EXPECT_EQ(form.centralWidget()->size(), c.client) << c.w << "x" << c.h;
    EXPECT_EQ(test::controlsOf(form).ViewImg->geometry(), QRect(c.viewAt, QSize(c.w, c.h)));
    EXPECT_EQ(test::controlsOf(form).GashitsuPnl->isVisible(), c.fullCaptions);
    EXPECT_EQ(test::controlsOf(form).GashitsuModeLbl->text(), QStringLiteral("【高速】"));
    // KoukaLbl's text is grey in every one of these cases.
    EXPECT_EQ(test::controlsOf(form).KoukaLbl->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_TRUE(form.menuAction("SizeNiniMenu")->isChecked());
  }
}

// Each stored value is matched against the menu item it should check and one of the same group it
// should not; e.g. sharpness 8 checks SPTsuyomeMenu, not SPChuuMenu.
TEST_F(MainLayoutTest, ChecksAndCaptionsFollowTheStoredSettings) {
  AppSettings s = storedSettings();
  s.sortMode = 3;
  s.qualityMode = 0;
  s.histogramMode = 1;
  s.sharpness = 8;
  s.colourEffect = 2;
  s.stripDirection = -1;
  s.displaySize = 1;
  // A deep path below Pictures makes the second caption long enough to be shortened.
  s.folder[1] = home.str() + "/Pictures/2024年/北海道旅行/札幌と小樽と函館の写真/一日目の夕方";
  writeSettings(s);
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));

  for (const char* checked : {"Size480Menu", "ExifMenu", "KougashitsuMenu", "HistgramAutoMenu",
                              "SPTsuyomeMenu", "GSepiaMenu", "NarabiRightMenu"})
    EXPECT_TRUE(form.menuAction(checked)->isChecked()) << checked;
  for (const char* unchecked : {"Size800Menu", "FNameMenu", "KousokuMenu", "HistgramHandMenu",
                                "SPChuuMenu", "GChromaMenu", "NarabiLeftMenu"})
    EXPECT_FALSE(form.menuAction(unchecked)->isChecked()) << unchecked;
  EXPECT_EQ(test::controlsOf(form).KoukaLbl->text(), QStringLiteral("セピア"));
  EXPECT_EQ(test::controlsOf(form).SharpLbl->text(), QStringLiteral(" 強め"));
  EXPECT_EQ(test::controlsOf(form).JoutaiLbl->text(), QStringLiteral("【写真未表示】"));
  EXPECT_EQ(test::controlsOf(form).RitsuLbl->text(), QStringLiteral("   %"));

  // The strip direction label, and a click on it turns the direction round.
  EXPECT_EQ(test::controlsOf(form).NarabikaeLbl->text(), QStringLiteral("Ｒ"));
  // NarabikaeLbl's x depends on its glyph: 14 from FolderLblPnl's right edge for "Ｒ", 13 for "Ｌ".
  EXPECT_EQ(test::controlsOf(form).NarabikaeLbl->x(), test::controlsOf(form).FolderLblPnl->width() - 14);
  // The click flips stripDirection from -1 to 1, checks NarabiLeftMenu and saves at once, so the
  // settings file's fortieth line is "1".
  QTest::mouseClick(test::controlsOf(form).NarabikaeLbl, Qt::LeftButton);
  EXPECT_EQ(session.settings.stripDirection, 1);
  EXPECT_EQ(test::controlsOf(form).NarabikaeLbl->text(), QStringLiteral("Ｌ"));
  EXPECT_EQ(test::controlsOf(form).NarabikaeLbl->x(), test::controlsOf(form).FolderLblPnl->width() - 13);
  EXPECT_TRUE(form.menuAction("NarabiLeftMenu")->isChecked());
  EXPECT_EQ(settingsLine(40), "1");

  // Folder captions: abbreviated, one line moved down a pixel, a long one ending in "…".
  const int top1 = test::controlsOf(form).FolderLbl[0]->y();
  EXPECT_EQ(test::controlsOf(form).FolderLbl[0]->text(), QStringLiteral("マイ ピクチャ"));
  EXPECT_EQ(test::controlsOf(form).FolderLblB[0]->text(), QStringLiteral(" "));
  EXPECT_EQ(test::controlsOf(form).FolderLbl[0]->toolTip(), QString::fromStdString(s.folder[0]));
  // The second caption starts like the first; its lower label starts with "…" and ends with the
  // last folder's name.
  EXPECT_TRUE(test::controlsOf(form).FolderLbl[1]->text().startsWith(QStringLiteral("マイ ピクチャ")));
  EXPECT_TRUE(test::controlsOf(form).FolderLblB[1]->text().startsWith(QStringLiteral("…")));
  EXPECT_TRUE(test::controlsOf(form).FolderLblB[1]->text().endsWith(QStringLiteral("夕方")));
  // FolderLbl[1] sits 27 below FolderLbl[0], one less than the 28 between their design tops.
  EXPECT_EQ(test::controlsOf(form).FolderLbl[1]->y(), top1 + 28 - 1);  // design tops are 28 apart
  EXPECT_EQ(test::controlsOf(form).FolderLblB[1]->toolTip(), QString::fromStdString(s.folder[1]));
  EXPECT_EQ(test::controlsOf(form).FolderLbl[2]->text(), QStringLiteral("（未設定）"));
  EXPECT_EQ(test::controlsOf(form).FolderLblB[2]->text(), QStringLiteral(" "));
}

// The form is never shown, so the menus exist from construction. Items are found by object name:
// the first list checks captions, the second only existence, and an unknown name gives nullptr.
TEST_F(MainLayoutTest, MenusCarryTheirNamesAndCaptions) {
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  struct Item {
    const char* name;
    const char* caption;
  };
  for (const Item& i : {
           Item{"HajimeteMenu", "初めて使う方へ"},
           Item{"KeybordMenu", "キーボードでの操作表 ［Ｆ1］"},
           Item{"Size1024Menu", "1024x768写真"},
           Item{"Panoramic4Menu", "パノラマ（４枚）表示"},
           Item{"ExifMenu", "Exif日時順（速度遅）"},
           Item{"KougashitsuMenu", "高画質モード"},
           Item{"GChromaMenu", "クロームモード ［Ｆ12］"},
           Item{"GWhiteBlackMenu", "白黒モード"},
           Item{"HistgramAutoMenu", "自動的に表示する"},
           Item{"SPChuuMenu", "普通"},
           Item{"SPSetsumeiMenu", "（説明）"},
           Item{"OkiniAddMenu", "表示中写真を「お気に入り」に追加"},
           Item{"MSlideMenu", "スライドショー ［Ｆ9］"},
           Item{"MakeFolderMenu", "「ファイル日付」フォルダへ振り分け"},
           Item{"MNewOpenMenu", "Lumika２（新しいウィンドウ）"},
           Item{"TensouMenu", "デジカメ転送"},
           Item{"TensouSetteiMenu", "（設定）"},
           Item{"SusieMenu", "Susieプラグイン"},
           Item{"OshiraseMenu", "お知らせ"},
           Item{"VerMnu", "バージョン情報"},
           Item{"DeleteMenu", "この写真をごみ箱へ移動 ［Del］"},
           Item{"ZoomKaijoMenu", "パノラマ解除 ［Ｎ］"},
           Item{"IEOpenMenu", "インターネットエクスプローラ"},
           Item{"OkiniAddMenuP", "この写真を「お気に入り」に追加"},
       }) {
    QAction* a = form.menuAction(i.name);
    ASSERT_NE(a, nullptr) << i.name;
    EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
  }
  for (const char* name :
       {"ManualMenu",       "ChuuiMenu",        "HosokuMenu",       "Size480Menu",
        "Size640Menu",      "Size800Menu",      "SizeNiniMenu",     "NoPanoramicMenu",
        "PanoramicMenu",    "PanoramicRLMenu",  "FNameMenu",        "TimeMenu",
        "NarabiLeftMenu",   "NarabiRightMenu",  "KousokuMenu",      "GNormalMenu",
        "GSepiaMenu",       "HistgramHandMenu", "SPKanariMenu",     "SPDaibuMenu",
        "SPTsuyomeMenu",    "SPYayaMenu",       "SPYowameMenu",     "SPNashiMenu",
        "MApp1Menu",        "MApp2Menu",        "MApp3Menu",        "MIEOpenMenu",
        "MAppSetMenu",      "TensouDtoPCMenu1", "TensouDtoPCMenu3", "TensouPCtoDMenu1",
        "TensouPCtoDMenu3", "HomePageMenu",     "RenameMenu",       "ThumbnailMenu",
        "FullGamenMenu",    "HenshuMenu",       "TurnLeftMenu",     "TurnRightMenu",
        "WideModeMenu",     "AllKaijoMenu",     "HenshuSaveMenu",   "SlideMenu",
        "AllThumbnailMenu", "App1Menu",         "App3Menu",         "NewOpenMenu",
        "AppSetMenu"})
    EXPECT_NE(form.menuAction(name), nullptr) << name;
  EXPECT_EQ(form.menuAction("NoSuchMenu"), nullptr);

  // Twelve top-level entries in the order of the bar, separators and groups where they belong.
  const QList<QAction*> bar = form.menuBar()->actions();
  // The bar holds 12 top-level actions in fixed order, with TensouMenu at index 9 and OshiraseMenu
  // last.
  ASSERT_EQ(bar.size(), 12);
  EXPECT_EQ(bar.front()->text(), QStringLiteral("初めて使う方へ"));
  EXPECT_EQ(bar[9], form.menuAction("TensouMenu"));
  EXPECT_EQ(bar.back(), form.menuAction("OshiraseMenu"));
  const QList<QAction*> size = form.menu("GamenSizeMenu")->actions();
  // GamenSizeMenu has 12 actions, separators at 5 and 10; items 0 to 4 share one action group and
  // item 6 belongs to another.
  ASSERT_EQ(size.size(), 12);
  EXPECT_TRUE(size[5]->isSeparator());
  EXPECT_TRUE(size[10]->isSeparator());
  EXPECT_EQ(size[4]->actionGroup(), size[0]->actionGroup());
  EXPECT_NE(size[6]->actionGroup(), size[0]->actionGroup());
  EXPECT_EQ(form.menu("HistgramMenu")->actions().size(), 2);
  // The popup from ViewImgPop carries 13 actions, separators counted.
  EXPECT_EQ(form.ViewImgPop()->actions().size(), 13);
}

// Draws into the render targets directly and grabs the widgets to see that they paint them
// unscaled.
TEST_F(MainLayoutTest, ViewStripAndHistogramPictures) {
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  int redraws = 0;
  QObject::connect(&form, &MainFrame::layoutChanged, [&] { ++redraws; });
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));

  // The view paints the render target 1:1.
  form.viewPicture().fillRect(10, 20, 5, 5, {255, 0, 0});
  // viewPictureChanged follows the edit so the widget repaints from the target; the grab at (12,
  // 22) lies inside the 5x5 red square at (10, 20).
  form.viewPictureChanged();
  const QImage shot = test::controlsOf(form).ViewImg->grab().toImage();
  EXPECT_EQ(shot.pixelColor(12, 22), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(128, 128, 128));

  // Strip images 85 apart from the template, the orange selection frame around a grey inside.
  for (int i = 0; i < 8; ++i) {
    // Thumbnails are 80x60 at x 25 + 85i, e.g. ThumbImg3 at x 195, named ThumbImg1 to ThumbImg8.
    EXPECT_EQ(test::controlsOf(form).ThumbImg[i]->geometry(), rect(25 + i * 85, 5, 80, 60));
    EXPECT_EQ(test::controlsOf(form).ThumbImg[i]->objectName(), QStringLiteral("ThumbImg%1").arg(i + 1));
  }
  const QImage& frame = test::controlsOf(form).SelImg->picture();
  // The selection frame is 84x64, two pixels larger on each side than a thumbnail: the two outer
  // rings are orange, checked at opposite corners, and grey starts at the third ring.
  EXPECT_EQ(frame.size(), QSize(84, 64));
  for (QPoint p : {QPoint(0, 0), QPoint(83, 63), QPoint(1, 1), QPoint(82, 62)})
    EXPECT_EQ(frame.pixelColor(p), QColor(255, 176, 0));
  for (QPoint p : {QPoint(2, 2), QPoint(81, 61)})
    EXPECT_EQ(frame.pixelColor(p), QColor(128, 128, 128));

  // Histogram black, the ramp below it grey on top and 2i+1 below, black at its start.
  EXPECT_EQ(form.histogramPicture().width(), 128);
  EXPECT_EQ(form.histogramPicture().height(), 50);
  EXPECT_EQ(test::controlsOf(form).HistgramImg->grab().toImage().pixelColor(64, 25), QColor(Qt::black));
  form.histogramPicture().setPixel(3, 49, {255, 255, 255});
  // The 128x50 histogram target starts black; a pixel set on it shows in the grab only after
  // histogramPictureChanged.
  form.histogramPictureChanged();
  EXPECT_EQ(test::controlsOf(form).HistgramImg->grab().toImage().pixelColor(3, 49), QColor(Qt::white));
  const QImage& ramp = test::controlsOf(form).HistgramImg2->picture();
  EXPECT_EQ(ramp.pixelColor(5, 0), QColor(128, 128, 128));
  EXPECT_EQ(ramp.pixelColor(0, 3), QColor(Qt::black));
  // Below the grey top row, column i holds 2i+1, e.g. 21 at column 10 and 255 at column 127;
  // column 0 is black instead of 1.
  EXPECT_EQ(ramp.pixelColor(10, 1), QColor(21, 21, 21));
  EXPECT_EQ(ramp.pixelColor(127, 4), QColor(255, 255, 255));
  // HistDaiPnl is centred in a span 144 wide.
  EXPECT_EQ(test::controlsOf(form).HistDaiPnl->x(), (144 - test::controlsOf(form).HistDaiPnl->width()) / 2);

  // A layout change redraws a displayed photo, and only then.
  form.menuAction("Size640Menu")->trigger();
  // With nothing displayed the switch to 640 emits no layoutChanged; a displayed file name alone
  // is enough for the next switch to emit it once.
  EXPECT_EQ(redraws, 0);
  session.displayed.fileName = "a.jpg";
  form.menuAction("Size800Menu")->trigger();
  EXPECT_EQ(redraws, 1);
  // previousDisplayWidth keeps the width from before the change, 640 from the earlier switch.
  EXPECT_EQ(form.previousDisplayWidth(), 640);
}

TEST_F(MainLayoutTest, BusyWindowIgnoresTheDisplaySizeItems) {
  MainSession session(platform, prompter, data.str());
  TMainForm form(session, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
  // With appReady false the size item is ignored: displaySize stays 3, the client stays 1016x673
  // and the check stays on Size800Menu. appReady is set back afterwards.
  session.appReady = false;
  form.menuAction("Size480Menu")->trigger();
  EXPECT_EQ(session.settings.displaySize, 3);
  EXPECT_EQ(form.centralWidget()->size(), QSize(1016, 673));
  EXPECT_TRUE(form.menuAction("Size800Menu")->isChecked());
  EXPECT_FALSE(form.menuAction("Size480Menu")->isChecked());
  session.appReady = true;
}

}  // namespace
}  // namespace lumika
