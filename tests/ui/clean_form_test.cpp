/*
 * Checks the cleanup form from start to finish. Built over a temporary data folder, it shows its
 * fixed title, size and labels. Once shown, it removes the temp folder, the thumbnail folder and
 * the settings file by itself and then closes. Another data file in the same folder is left
 * untouched.
 */
#include "cleanup/clean_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

TEST(CleanForm, ShowsItsNoticeRemovesTheDataAndCloses) {
  test::TempDir dir;
  dir.write("Temp/x.jpg", "x");
  dir.write("Thumbnail/01/a/t.bmp", "x");
  dir.write("Lumika2-ini.dat", "x");
  dir.write("Okini.dat", "kept");
  TCleanForm form(dir.path());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("「Lumika２」アンインストール"));
  EXPECT_EQ(form.size(), QSize(349, 78));
  EXPECT_EQ(form.Label1->pos(), QPoint(18, 16));
  EXPECT_EQ(form.Label2->text(), QStringLiteral("そのままお待ちください。"));
  EXPECT_TRUE(form.Label1->font().bold());
  form.show();
  // The form closes itself when its work is done, so waiting up to three seconds for it to hide is
  // what lets the file checks below see the finished removal.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 3000));
  EXPECT_FALSE(fs::exists(dir.path() / "Temp"));
  EXPECT_FALSE(fs::exists(dir.path() / "Thumbnail"));
  EXPECT_FALSE(fs::exists(dir.path() / "Lumika2-ini.dat"));
  // Okini.dat is not among the things the form removes, so its contents must read back unchanged.
  EXPECT_EQ(test::readFile(dir.path() / "Okini.dat"), "kept");
}

}  // namespace
}  // namespace lumika
