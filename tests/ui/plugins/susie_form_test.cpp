/*
 * Tests the Susie plug-in settings dialog, built either with no plug-in list (nullptr) or with a
 * TSPIs that has searched a test plug-in folder. Every test reads the four-column grid through
 * row(), which turns absent cells into empty strings, so unused rows compare equal to
 * std::vector<QString>(4). The tests check the title, size and column widths, the order of
 * plug-ins and unusable files with their reasons, the empty rows that pad the grid, and the folder
 * button's confirm-then-open flow recorded by the fake platform.
 */
#include "ui/plugins/susie_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "core/plugins/spis.h"
#include "support/fake_platform.h"
#include "support/plugin_folder.h"
#include "support/scripted_prompter.h"

namespace lumika {
namespace {

// The fake platform records the paths it is asked to open, the scripted prompter takes its answers
// from answers and records what it showed, and the plug-in folder doubles as the data folder.
struct SusieFormTest : ::testing::Test {
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
  test::PluginFolder data;
};

// Reads columns 0 to 3 of row r; a missing item becomes an empty QString, so a row that was never
// filled equals four empty strings.
std::vector<QString> row(QTableWidget* grid, int r) {
  std::vector<QString> cells;
  for (int c = 0; c < 4; ++c)
    cells.push_back(grid->item(r, c) ? grid->item(r, c)->text() : QString());
  return cells;
}

TEST_F(SusieFormTest, WithoutPluginsTheGridShowsTheHeaderAndFourteenEmptyRows) {
  TSusieForm form(nullptr, platform, prompter, data.str());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("「Susieプラグイン」の設定"));
  EXPECT_EQ(form.size(), QSize(652, 380));
  QTableWidget* grid = form.PluginGrid;
  EXPECT_EQ(grid->rowCount(), 14);
  for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(row(grid, r), std::vector<QString>(4)) << r;
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("ファイルタイプ"));
  // Expected pixel widths of the name, description, filter and file-type columns.
  const int widths[] = {70, 299, 80, 160};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->columnWidth(c), widths[c]);
}

TEST_F(SusieFormTest, ListsThePluginsWithTheirFirstFilterAndNoRowHighlighted) {
  data.addTestPlugin("archive");
  data.addTestPlugin("trivial");
  // Eighteen copies of the red test plug-in, named red10.spi to red27.spi, so the search finds 20
  // plug-ins in all.
  for (int i = 0; i < 18; ++i)
    data.addTestPlugin("pic_red", "red" + std::to_string(10 + i) + ".spi");
  TSPIs spis(SpiFolders{"", data.str(), data.str(), test::spiHostProgram()});
  spis.SearchPlugins("*.spi");
  ASSERT_EQ(spis.count(), 20);
  TSusieForm form(&spis, platform, prompter, data.str());
  QTableWidget* grid = form.PluginGrid;
  EXPECT_EQ(grid->rowCount(), 22);  // 23 with the header
  EXPECT_EQ(row(grid, 0), (std::vector<QString>{"archive.spi", "archive test plug-in",
                                                "*.arc;*.ar2", "Archive"}));
  // Rows follow file-name order: archive in row 0, red10 to red27 in rows 1 to 18, trivial in row
  // 19, then two empty rows.
  EXPECT_EQ(row(grid, 1)[0], "red10.spi");
  EXPECT_EQ(row(grid, 19)[2], "*.triv");
  EXPECT_EQ(row(grid, 20), std::vector<QString>(4));
  EXPECT_EQ(grid->currentRow(), 21);
  // Shown, the list starts at its top although the last row is selected.
  form.show();
  // Lets the show and its scrolling settle before the scroll position and focus are read.
  QApplication::processEvents();
  EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(form.TojiruBtn->hasFocus());
  form.close();
}

TEST_F(SusieFormTest, FilesThatAreNotUsedFollowWithTheReason) {
  data.addTestPlugin("pic_red");
  data.addTestPlugin("zbadunresolved");
  // A file that is not a usable plug-in still gets a row, with the reason in the description
  // column.
  data.dir().write("windows.spi", "MZ a Windows DLL");
  TSPIs spis(SpiFolders{"", data.str(), data.str(), test::spiHostProgram()});
  spis.SearchPlugins("*.spi");
  TSusieForm form(&spis, platform, prompter, data.str());
  QTableWidget* grid = form.PluginGrid;
  EXPECT_EQ(grid->rowCount(), 14);
  EXPECT_EQ(row(grid, 0)[0], "pic_red.spi");
  EXPECT_EQ(row(grid, 1)[0], "windows.spi");
  EXPECT_EQ(row(grid, 1)[1], "Windows用のプラグインのため使用できません");
  EXPECT_EQ(row(grid, 2)[0], "zbadunresolved.spi");
  EXPECT_TRUE(row(grid, 2)[1].startsWith("必要なライブラリまたは関数がないため使用できません"));
  EXPECT_EQ(row(grid, 2)[2], QString());
  EXPECT_EQ(row(grid, 3), std::vector<QString>(4));
}

TEST_F(SusieFormTest, FolderButtonAsksFirstAndOpensTheDataFolderOnYes) {
  TSusieForm form(nullptr, platform, prompter, data.str());
  // Answer 2 declines the question, so nothing is opened; answer 1 below accepts it.
  prompter.answers = {2};
  form.FolderBtn->click();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines.size(), 6u);
  EXPECT_EQ(prompter.shown[0].lines[0], "「Lumika2」フォルダを開きます。");
  EXPECT_TRUE(platform.opened.empty());
  prompter.answers = {1};
  form.FolderBtn->click();
  // The folder is opened with a trailing slash, and the home-page button opens Plugin.html inside
  // that folder.
  EXPECT_EQ(platform.opened, (std::vector<std::string>{data.str() + "/"}));
  form.HomePageBtn->click();
  EXPECT_EQ(platform.opened.back(), data.str() + "/Plugin.html");
}

}  // namespace
}  // namespace lumika
