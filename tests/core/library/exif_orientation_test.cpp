#include "core/library/exif_orientation.h"

#include <gtest/gtest.h>

#include "support/exif_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

// A TIFF block whose first directory holds the Orientation as a SHORT.
std::string orientationTiff(uint16_t orientation, bool bigEndian) {
  test::TiffWriter w(bigEndian);
  // A SHORT sits in the first two bytes of the value field.
  const uint32_t value = bigEndian ? uint32_t{orientation} << 16 : orientation;
  w.directory({{0x010F, 2, 4, 0}, {0x0112, 3, 1, value}});
  return w.bytes();
}

TEST(ExifRotation, OrientationsGiveRotationCodesAndMirroredOnesNone) {
  const std::pair<uint16_t, uint8_t> cases[] = {{1, 0}, {2, 0}, {3, 2},  {4, 0}, {5, 0},
                                                {6, 1}, {7, 0}, {8, 255}, {9, 0}, {0, 0}};
  test::TempDir dir;
  for (auto [orientation, rotation] : cases) {
    for (bool bigEndian : {false, true}) {
      const std::string tiff = orientationTiff(orientation, bigEndian);
      const std::string jpeg = test::jpegWithExif(tiff);
      EXPECT_EQ(exifRotationFromReader(MemoryReader(reinterpret_cast<const uint8_t*>(jpeg.data()),
                                                    jpeg.size()),
                                       true),
                rotation)
          << orientation << (bigEndian ? " MM" : " II");
      // The Exif block may follow a JFIF segment; files are chosen by their extension.
      dir.write("a.JPG", test::jfifThenExifJpeg(tiff));
      EXPECT_EQ(exifRotation((dir.path() / "a.JPG").string()), rotation) << orientation;
      dir.write("a.tif", tiff);
      EXPECT_EQ(exifRotation((dir.path() / "a.tif").string()), rotation) << orientation;
    }
  }
}

TEST(ExifRotation, DamagedOrForeignFilesGiveNone) {
  const std::string tiff = orientationTiff(6, false);
  const std::string whole = test::jpegWithExif(tiff);
  test::TempDir dir;
  const std::pair<const char*, std::string> cases[] = {
      {"a.jpg", whole.substr(0, 20)},                  // cut inside the directory
      {"b.jpg", std::string("\xFF\xD8\xFF\xE1\x00\x01", 6)},  // a segment length below 2
      {"c.jpg", ""},                                    // empty
      {"d.png", whole},                                 // not a JPEG or TIFF by name
      {"e.jpg", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6) + whole},  // image data first
  };
  for (const auto& [name, bytes] : cases) {
    dir.write(name, bytes);
    EXPECT_EQ(exifRotation((dir.path() / name).string()), 0) << name;
  }
  EXPECT_EQ(exifRotation((dir.path() / "missing.jpg").string()), 0);
}

}  // namespace
}  // namespace lumika
