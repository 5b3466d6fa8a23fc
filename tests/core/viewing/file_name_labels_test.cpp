/*
 * Checks how SetFileNameLabels splits a path into a base, an extension label and the full name:
 * the directories are dropped and ordinary names split at the last dot. A .lmk name containing an
 * underscore splits at the last underscore, with the label lower-cased, while the full name keeps
 * its case.
 */
#include "core/viewing/file_name_labels.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(SetFileNameLabels, PlainAndLumikaFormatNames) {
  const std::pair<const char*, FileNameLabels> cases[] = {
      {"/p/IMG_0001.JPG", {"IMG_0001", ".JPG", "IMG_0001.JPG"}},
      {"/p/a.b.jpeg", {"a.b", ".jpeg", "a.b.jpeg"}},
      {"/p/noext", {"noext", "", "noext"}},
      {"/p/photo_jpg-002.lmk", {"photo", "jpg-002.lmk", "photo_jpg-002.lmk"}},
      {"/p/my_photo_tif-010.LMK", {"my_photo", "tif-010.lmk", "my_photo_tif-010.LMK"}},
      {"/p/photo_jpg.lmk", {"photo", "jpg.lmk", "photo_jpg.lmk"}},
      {"/p/plain.lmk", {"plain", ".lmk", "plain.lmk"}},
      {"/t/day1/x_y.jpg", {"x_y", ".jpg", "x_y.jpg"}},
      // CP932 "ダ" is 83 5F: its second byte is no "_".
      {"/p/\x83\x5F_jpg.lmk", {"ダ", "jpg.lmk", "ダ_jpg.lmk"}},
      {"/p/\x83\x5F.lmk", {"ダ", ".lmk", "ダ.lmk"}},
  };
  for (const auto& [path, labels] : cases) EXPECT_EQ(SetFileNameLabels(path), labels) << path;
}

}  // namespace
}  // namespace lumika
