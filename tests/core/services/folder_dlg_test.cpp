/*
 * Checks TFolderDlg, which asks its platform object to browse for a folder. Execute passes Title
 * and Root through unchanged, stores the chosen path in FolderName and returns true. A cancel, or
 * a dialog built without a platform, returns false and clears FolderName.
 */
#include "core/services/folder_dlg.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace lumika {
namespace {

using test::FakePlatform;

TEST(FolderDlg, PassesTitleAndRootAndReturnsTheChoice) {
  FakePlatform platform;
  // The fake answers with browseAnswer and records each browse as a (title, root) pair in browsed.
  platform.browseAnswer = "/home/u/写真";
  TFolderDlg dlg(&platform);
  dlg.Title = "「デジタルカメラ(1)」のフォルダを設定";
  dlg.Root = "/home/u";
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FolderName, "/home/u/写真");
  ASSERT_EQ(platform.browsed.size(), 1u);
  EXPECT_EQ(platform.browsed[0].first, "「デジタルカメラ(1)」のフォルダを設定");
  EXPECT_EQ(platform.browsed[0].second, "/home/u");
}

TEST(FolderDlg, CancelEmptiesAFolderNameHeldBefore) {
  FakePlatform platform;
  // browseAnswer is left unset here, and the browse counts as a cancel.
  TFolderDlg dlg(&platform);
  dlg.FolderName = "/home/u/old";
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(dlg.FolderName, "");
  ASSERT_EQ(platform.browsed.size(), 1u);
  EXPECT_EQ(platform.browsed[0].second, "");  // no root: the browser opens where it likes

  TFolderDlg orphan;  // no platform to ask: treated as a cancel
  orphan.FolderName = "/x";
  EXPECT_FALSE(orphan.Execute());
  EXPECT_EQ(orphan.FolderName, "");
}

}  // namespace
}  // namespace lumika
