// RAW files through the bundled RAW plug-in and the whole loader: the camera's JPEG preview
// gives exactly libjpeg's pixels, a file without one gives exactly what libraw's own tool makes
// of it, and the information bar and the Exif rotation read the RAW's own directories.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/library/exif_date.h"
#include "core/library/exif_orientation.h"
#include "core/library/photo_extensions.h"
#include "core/plugins/spis.h"
#include "core/viewing/photo_decoder.h"
#include "core/viewing/photo_info.h"
#include "support/dng_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/plugin_folder.h"

namespace lumika {
namespace {

// The largest difference of two pictures' bytes; 1000 when their sizes differ.
int maxDifference(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1000;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 3; ++x)
      most = std::max(most, std::abs(a.row(y)[x] - b.row(y)[x]));
  return most;
}

class RawPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    spis_ = std::make_unique<TSPIs>(SpiFolders{"", dir_.str(), test::bundledPluginDir()});
    spis_->SearchPlugins("*.spi");
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    return dir_.write(name, bytes).string();
  }
  DecodeResult load(const std::string& path, Bitmap& b) const {
    return decodePhoto(path, PhotoExtensions(spis_.get()), b);
  }

  test::TempDir dir_;
  std::unique_ptr<TSPIs> spis_;
};

TEST_F(RawPlugin, EveryRawKindCountsAsAPhoto) {
  const PhotoExtensions table(spis_.get());
  for (const char* name : {"a.CR2", "a.cr3", "a.nef", "a.ARW", "a.raf", "a.orf", "a.rw2", "a.dng",
                           "a.pef", "a.srw", "a.x3f", "a.3fr", "a.iiq", "a.mos"})
    EXPECT_TRUE(table.isPhoto(name)) << name;
  EXPECT_FALSE(table.isPhoto("a.xmp"));
}

// The preview the camera made is decoded by libjpeg at its own size: the same pixels as
// libjpeg gives for the JPEG alone, in every kind of JPEG a camera writes, whatever TIFF-based
// RAW extension the file has. The larger of two previews is the one shown.
TEST_F(RawPlugin, ThePreviewGivesLibjpegsOwnPixels) {
  const test::JpegKind kinds[] = {
      {"4:2:0", 1200, 800, {}},
      {"4:4:4 progressive", 1030, 700, {92, true, false, false}},
      {"grey", 1024, 683, {85, false, true}},
      {"odd size, restarts", 1101, 733, {90, false, false, true, "", 2}},
  };
  const std::string thumbnail = test::makeJpeg(test::testPicture(160, 120));
  for (const test::JpegKind& k : kinds) {
    for (const char* ext : {".dng", ".NEF", ".cr2"}) {
      SCOPED_TRACE(std::string(k.name) + ext);
      test::DngOptions o;
      o.previewJpeg = test::makeJpeg(test::testPicture(k.width, k.height), k.options);
      o.thumbnailJpeg = thumbnail;
      const std::string path = write(std::string("IMG_0001") + ext, test::makeDng(o));
      Bitmap shown;
      ASSERT_TRUE(load(path, shown).ok());
      EXPECT_EQ(maxDifference(shown, test::referenceDecode(o.previewJpeg)), 0);
    }
  }
}

// Without a preview big enough for the view the sensor's data is demosaiced: the pixels are
// those of libraw's dcraw_emu for the same file (white balance as shot, not turned).
TEST_F(RawPlugin, WithoutAUsablePreviewTheDemosaicedPictureIsLibrawsOwn) {
  if (std::system("command -v dcraw_emu >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "missing dcraw_emu (libraw-bin, scripts/install-deps.sh)";
  const std::string big = test::makeJpeg(test::testPicture(1200, 800));
  struct Case {
    const char* name;
    std::string preview;
    uint32_t recordedLength;
  } cases[] = {{"no preview", "", 0},
               {"a small preview", test::makeJpeg(test::testPicture(320, 240)), 0},
               // The preview ends before its picture does: it is not shown half grey.
               {"a preview cut short", big, static_cast<uint32_t>(big.size() / 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DngOptions o;
    o.width = 200;
    o.height = 150;
    o.orientation = 6;
    o.previewJpeg = c.preview;
    o.previewRecordedLength = c.recordedLength;
    const std::string path = write("PXL_0002.dng", test::makeDng(o));
    Bitmap shown;
    ASSERT_TRUE(load(path, shown).ok());
    ASSERT_EQ(std::system(("dcraw_emu -w -t 0 " + path + " >/dev/null 2>&1").c_str()), 0);
    const QImage reference(QString::fromStdString(path + ".ppm"));
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(reference.width(), 200);  // the sensor's size, not turned
    EXPECT_EQ(maxDifference(shown, Bitmap::fromImage(reference)), 0);
  }
}

// The RAW's own TIFF directories give the information bar, the shooting date and the
// rotation (applied by the viewer only when the Exif rotation option is on); the picture
// itself comes as the camera stored it.
TEST_F(RawPlugin, TheRawsOwnExifIsRead) {
  test::DngOptions o;
  o.previewJpeg = test::makeJpeg(test::testPicture(1200, 800));
  o.orientation = 8;
  o.make = "Lumika Camera Co.";
  o.model = "LX-1";
  o.dateTaken = "2004:01:03 10:20:30";
  o.exposureDenominator = 250;
  o.fNumberTenths = 56;
  for (const char* name : {"IMG_0003.DNG", "IMG_0003.nef"}) {
    SCOPED_TRACE(name);
    const std::string path = write(name, test::makeDng(o));
    const PhotoInfoResult info = readPhotoInfo(path);
    ASSERT_TRUE(info.ok()) << info.error;
    EXPECT_EQ(info.info.camera, "LX-1");
    EXPECT_EQ(info.info.date, "04/01/03");
    EXPECT_EQ(info.info.time, "10:20:30");
    EXPECT_NE(info.info.satsuei.find("F5.6 1/250"), std::string::npos) << info.info.satsuei;
    EXPECT_EQ(exifDateKey(path), "20040103102030");
    EXPECT_EQ(exifRotation(path), 255);
    Bitmap shown;
    ASSERT_TRUE(load(path, shown).ok());
    EXPECT_EQ(shown.width(), 1200);  // not turned by the plug-in
  }
  // A RAW kind of its own structure gives nothing rather than garbage.
  const std::string raf =
      write("DSCF0004.RAF", "FUJIFILMCCD-RAW 0201FF383501" + std::string(200, '\0'));
  EXPECT_EQ(exifRotation(raf), 0);
  EXPECT_EQ(readPhotoInfo(raf).info.camera, "");
}

TEST_F(RawPlugin, BrokenRawFilesFailWithoutHarm) {
  test::DngOptions o;
  o.previewJpeg = test::makeJpeg(test::testPicture(1200, 800));
  const std::string whole = test::makeDng(o);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut in the preview", whole.substr(0, whole.size() / 3)},
      {"header only", whole.substr(0, 8)},
      {"directory pointing outside",
       std::string("II*\0\xF0\xFF\xFF\x7F", 8) + std::string(64, 'x')},
      {"a RAF header and nothing", "FUJIFILMCCD-RAW " + std::string(100, '\x55')},
      {"a CR3 box and nothing", std::string("\0\0\0\x18"
                                            "ftypcrx \0\0\0\x01"
                                            "crx isom",
                                            24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write("broken.dng", c.bytes);
    Bitmap b;
    const DecodeResult r = load(path, b);
    EXPECT_FALSE(r.ok());
  }
}

}  // namespace
}  // namespace lumika
