#include "core/settings/extra_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lumika {
namespace {

TEST(ExtraSettings, AFileOfEarlierVersionsReadsWithTheTransferOptionOff) {
  test::TempDir dir;
  const std::string path = dir.write("Lumika2-ext.dat", "1\r\n").string();
  const ExtraSettings s = LoadExtraSettings(path);
  EXPECT_TRUE(s.exifRotation);
  EXPECT_FALSE(s.transferOtherKinds);
  EXPECT_FALSE(LoadExtraSettings((dir.path() / "missing.dat").string()).transferOtherKinds);
}

// Each window changes its own setting over what the file holds now, so one never puts back
// the other's old value.
TEST(ExtraSettings, UpdatingOneSettingKeepsTheOther) {
  test::TempDir dir;
  const std::string path = (dir.path() / "Lumika2-ext.dat").string();
  std::string error;
  ASSERT_TRUE(UpdateExtraSettings(
      path, [](ExtraSettings& s) { s.transferOtherKinds = true; }, &error));
  ASSERT_TRUE(UpdateExtraSettings(
      path, [](ExtraSettings& s) { s.exifRotation = true; }, &error));
  EXPECT_EQ(test::readFile(path), "1\r\n1\r\n");
  ASSERT_TRUE(UpdateExtraSettings(
      path, [](ExtraSettings& s) { s.exifRotation = false; }, &error));
  const ExtraSettings s = LoadExtraSettings(path);
  EXPECT_FALSE(s.exifRotation);
  EXPECT_TRUE(s.transferOtherKinds);
}

}  // namespace
}  // namespace lumika
