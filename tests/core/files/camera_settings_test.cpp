#include "core/files/camera_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lumika {
namespace {

TEST(CameraSettings, MenuCaptionsMarkReadyCameras) {
  test::TempDir dir;
  AppSettings s;
  s.cameraName = {"EOS", "", "Gone"};
  s.cameraFolder = {dir.str(), "", dir.str() + "/missing"};
  const auto c = transferMenuCaptions(s);
  EXPECT_EQ(c[0], "◎「EOS」→選択中フォルダ");
  EXPECT_EQ(c[3], "◎選択中フォルダ→「EOS」");
  EXPECT_EQ(c[1], "×「デジタルカメラ２」→選択中フォルダ");
  EXPECT_EQ(c[4], "×選択中フォルダ→「デジタルカメラ２」");
  EXPECT_EQ(c[2], "×「Gone」→選択中フォルダ");
  EXPECT_EQ(c[5], "×選択中フォルダ→「Gone」");
}

TEST(CameraSettings, DialogNamesCamerasAfterTheirFolders) {
  AppSettings s;
  s.cameraName = {"", "Mine", ""};
  CameraSettingsModel m(s);
  EXPECT_EQ(m.nameText(1), kNoCameraNameText);
  EXPECT_EQ(m.folderText(1), kNoCameraFolderText);
  m.chooseFolder(1, "/media/card/DCIM/100PHOTO");
  EXPECT_EQ(m.name(1), "100PHOTO");
  m.chooseFolder(2, "/media/other");  // a named camera keeps its name
  EXPECT_EQ(m.name(2), "Mine");
  m.chooseFolder(3, "/");  // the root has no last component: the whole path
  EXPECT_EQ(m.name(3), "/");
  EXPECT_EQ(cameraNameFromFolder("/media/" + std::string(40, 'x')), std::string(30, 'x'));
}

TEST(CameraSettings, ClosingTakesTheEditTexts) {
  AppSettings s;
  s.cameraName = {"A", "B", "C"};
  s.cameraFolder = {"/media/a/DCIM", "/media/b", "/media/c"};
  CameraSettingsModel m(s);
  // A cleared name with a folder still set: the folder names the camera.
  m.takeEditTexts(1, "", m.folderText(1));
  // A cleared folder: the camera is unset, its name stays.
  m.clearFolder(2);
  m.takeEditTexts(2, m.nameText(2), m.folderText(2));
  // Placeholders are never stored; a long name is cut.
  m.takeEditTexts(3, kNoCameraNameText, kNoCameraFolderText);
  AppSettings out;
  m.store(out);
  EXPECT_EQ(out.cameraName[0], "DCIM");
  EXPECT_EQ(out.cameraFolder[1], "");
  EXPECT_EQ(out.cameraName[1], "B");
  EXPECT_EQ(out.cameraName[2], "");
  EXPECT_EQ(out.cameraFolder[2], "");
  CameraSettingsModel longName(s);
  longName.takeEditTexts(1, std::string(35, 'n'), "/x");
  longName.store(out);
  EXPECT_EQ(out.cameraName[0], std::string(30, 'n'));
}

TEST(CameraSettings, OptionsToAndFromTheSettings) {
  AppSettings s;
  EXPECT_EQ(transferOptionsOf(s), (TransferOptions{false, true, true}));
  storeTransferOptions(s, {true, false, false});
  EXPECT_EQ(s.transferLocked, 1);
  EXPECT_EQ(s.transferMovies, 0);
  EXPECT_EQ(s.transferDateFolders, 0);
}

}  // namespace
}  // namespace lumika
