#include "core/shell/folder_dlg.h"

#include <gtest/gtest.h>

#include "core/shell/platform.h"

namespace lumika {
namespace {

// A folder browser that answers from a script and remembers what it was asked.
class BrowsingPlatform : public Platform {
 public:
  ShellFolders shellFolders() override { return {}; }
  bool moveToTrash(const std::string&, std::string*) override { return false; }
  bool openDocument(const std::string&) override { return false; }
  bool startNewWindow(const std::string&) override { return false; }
  std::optional<std::string> browseFolder(const std::string& title,
                                          const std::string& root) override {
    asked.emplace_back(title, root);
    return answer;
  }
  bool tryAcquireInstanceLock() override { return false; }

  std::optional<std::string> answer;
  std::vector<std::pair<std::string, std::string>> asked;
};

TEST(FolderDlg, PassesTitleAndRootAndReturnsTheChoice) {
  BrowsingPlatform platform;
  platform.answer = "/home/u/写真";
  TFolderDlg dlg(&platform);
  dlg.Title = "「デジタルカメラ(1)」のフォルダを設定";
  dlg.Root = "/home/u";
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FolderName, "/home/u/写真");
  ASSERT_EQ(platform.asked.size(), 1u);
  EXPECT_EQ(platform.asked[0].first, "「デジタルカメラ(1)」のフォルダを設定");
  EXPECT_EQ(platform.asked[0].second, "/home/u");
}

TEST(FolderDlg, CancelEmptiesAFolderNameHeldBefore) {
  BrowsingPlatform platform;
  TFolderDlg dlg(&platform);
  dlg.FolderName = "/home/u/old";
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(dlg.FolderName, "");
  ASSERT_EQ(platform.asked.size(), 1u);
  EXPECT_EQ(platform.asked[0].second, "");  // no root: the browser opens where it likes

  TFolderDlg orphan;  // no platform to ask: treated as a cancel
  orphan.FolderName = "/x";
  EXPECT_FALSE(orphan.Execute());
  EXPECT_EQ(orphan.FolderName, "");
}

}  // namespace
}  // namespace lumika
