#include "core/library/exif_date.h"

#include <gtest/gtest.h>

#include "support/exif_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::exifTiff;
using test::IfdEntry;
using test::jpegWithExif;
using test::kTagDateTimeOriginal;
using test::kTagExifIfd;
using test::TempDir;
using test::TiffWriter;

const std::string kDate = "2021:07:04 13:45:09";
const std::string kKey = "20210704134509";

std::string keyOf(const std::string& bytes, bool tiff) {
  MemoryReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return exifDateKeyFromReader(reader, tiff);
}

// A TIFF file as many programs write it: the header points at a first directory that comes
// after the rest (here: the date, the Exif directory, then IFD0).
std::string directoryAtTheEnd(const std::string& date) {
  TiffWriter w(true);
  w.raw(date + '\0');                               // 8
  w.directory({{kTagDateTimeOriginal, 2, 20, 8}});  // 28
  w.setFirstDirectory(w.size());                    // 46
  w.directory({{0x0112, 3, 1, 1 << 16}, {kTagExifIfd, 4, 1, 28}});
  return w.bytes();
}

TEST(ExifDateKey, ReadsTheShootingDateOfJpegAndTiffFilesInBothByteOrders) {
  TempDir dir;
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"le.jpg", jpegWithExif(exifTiff(kDate, false))},
      {"be.JPG", jpegWithExif(exifTiff(kDate, true))},
      {"x.jpe", jpegWithExif(exifTiff(kDate))},
      {"x.Jpeg", jpegWithExif(exifTiff(kDate))},
      {"le.tif", exifTiff(kDate, false)},
      {"be.TIFF", exifTiff(kDate, true)},
      // Exif after a JFIF segment, and a TIFF whose first directory the header puts at its end.
      {"jfif.jpg", test::jfifThenExifJpeg(exifTiff(kDate))},
      {"end.tif", directoryAtTheEnd(kDate)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exifDateKey(dir.write(c.name, c.bytes).string()), kKey);
  }
}

TEST(ExifDateKey, FilesWithoutAReadableDateGetTheNoDateKey) {
  TempDir dir;
  const std::string tiff = exifTiff(kDate);
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"tiffbytes.jpg", tiff},                // a TIFF named .jpg: no APP1 segment
      {"jpegbytes.tif", jpegWithExif(tiff)},  // a JPEG named .tif: "\xFF\xD8" is no byte order
      {"other.png", jpegWithExif(tiff)},      // only JPEG and TIFF are read
      {"longext.jpeg2", jpegWithExif(tiff)},
      {"noext", jpegWithExif(tiff)},
      {"empty.jpg", ""},
      {"app1notexif.jpg", "\xFF\xD8\xFF\xE1\x00\x10" + std::string("Exix\0\0", 6) + tiff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exifDateKey(dir.write(c.name, c.bytes).string()), kNoExifDate);
  }
  EXPECT_EQ(exifDateKey(dir.str() + "/missing.jpg"), kNoExifDate);
  EXPECT_EQ(exifDateKey(dir.str()), kNoExifDate);
}

TEST(ExifDateKey, LumikaFileTakesTheDateOfItsSourcePhoto) {
  TempDir dir;
  dir.write("IMG_0001.jpg", jpegWithExif(exifTiff(kDate)));
  dir.write("scan.tif", exifTiff("1999:12:31 23:59:58", true));
  EXPECT_EQ(exifDateKey(dir.str() + "/IMG_0001_jpg.lmk"), kKey);
  EXPECT_EQ(exifDateKey(dir.str() + "/IMG_0001_jpg-002.LMK"), kKey);
  EXPECT_EQ(exifDateKey(dir.str() + "/scan_tif.lmk"), "19991231235958");
  EXPECT_EQ(exifDateKey(dir.str() + "/IMG_0002_jpg.lmk"), kNoExifDate);  // no source
  EXPECT_EQ(exifDateKey(dir.str() + "/IMG_0001.lmk"), kNoExifDate);      // names IMG.0001
}

TEST(ExifDateKey, OnlyTheStartOfImageBytesAreNotExamined) {
  std::string jpeg = jpegWithExif(exifTiff(kDate));
  jpeg[0] = jpeg[1] = 'Q';
  EXPECT_EQ(keyOf(jpeg, false), kKey);
  // The header's offset names the first directory, in a JPEG's Exif block as in a TIFF file.
  std::string tiff = exifTiff(kDate);
  tiff[4] = '\x77';
  EXPECT_EQ(keyOf(tiff, true), kNoExifDate);
  EXPECT_EQ(keyOf(jpegWithExif(tiff), false), kNoExifDate);
  // Any byte-order mark other than "II" means big-endian.
  std::string odd = exifTiff(kDate, true);
  odd[0] = 'X';
  odd[1] = 'Y';
  EXPECT_EQ(keyOf(odd, true), kKey);
  EXPECT_EQ(keyOf(odd, false), kNoExifDate);
}

TEST(ExifDateKey, AnyTruncationBeforeTheLastByteReadGivesTheNoDateKey) {
  // The date's 19 characters start at 56 in the TIFF block; its final NUL is never read.
  for (bool bigEndian : {false, true}) {
    const std::string tiff = exifTiff(kDate, bigEndian);
    const std::string jpeg = jpegWithExif(tiff, 0);
    for (size_t length = 0; length <= 56 + 19; ++length) {
      SCOPED_TRACE(length);
      const std::string want = length == 56 + 19 ? kKey : kNoExifDate;
      EXPECT_EQ(keyOf(tiff.substr(0, length), true), want);
      EXPECT_EQ(keyOf(jpeg.substr(0, 12 + length), false), want);
    }
  }
}

// A TIFF block: IFD0 with the given entries at 8, an Exif directory at 100 and another at 150
// with the given entries, then dates at 200, 220, 240 ...
std::string tiffWith(const std::vector<IfdEntry>& ifd0, const std::vector<IfdEntry>& exif,
                     const std::vector<std::string>& dates,
                     const std::vector<IfdEntry>& exif2 = {}) {
  TiffWriter w(false);
  w.directory(ifd0);
  w.raw(std::string(100 - w.size(), '\0'));
  w.directory(exif);
  w.raw(std::string(150 - w.size(), '\0'));
  w.directory(exif2);
  w.raw(std::string(200 - w.size(), '\0'));
  for (const std::string& d : dates) w.raw(d + std::string(20 - d.size(), '\0'));
  return w.bytes();
}

TEST(ExifDateKey, DirectoryEdgeCases) {
  const IfdEntry toExif{kTagExifIfd, 4, 1, 100};
  const IfdEntry date200{kTagDateTimeOriginal, 2, 20, 200};
  const IfdEntry date220{kTagDateTimeOriginal, 2, 20, 220};
  const std::vector<std::string> dates = {"2001:01:01 01:01:01", "2002:02:02 02:02:02"};
  struct Case {
    const char* what;
    std::string tiff;
    std::string want;
  } cases[] = {
      {"pointer with count 2 is ignored", tiffWith({{kTagExifIfd, 4, 2, 100}}, {date200}, dates),
       kNoExifDate},
      {"ignored pointer may point anywhere",
       tiffWith({{kTagExifIfd, 4, 0, 0xFFFFFFF0}, toExif}, {date200}, dates), "20010101010101"},
      {"last date of the directory wins", tiffWith({toExif}, {date200, date220}, dates),
       "20020202020202"},
      {"last date over two pointers wins",
       tiffWith({toExif, {kTagExifIfd, 4, 1, 150}}, {date220}, dates, {date200}), "20010101010101"},
      {"date tag in IFD0 is not read", tiffWith({date200}, {}, dates), kNoExifDate},
      {"Exif directory past the end", tiffWith({{kTagExifIfd, 4, 1, 5000}}, {}, dates),
       kNoExifDate},
      {"pointer at 2^32-1", tiffWith({{kTagExifIfd, 4, 1, 0xFFFFFFFF}}, {}, dates), kNoExifDate},
      {"date past the end", tiffWith({toExif}, {{kTagDateTimeOriginal, 2, 20, 236}}, dates),
       kNoExifDate},
      {"a later bad pointer voids an earlier date",
       tiffWith({toExif, {kTagExifIfd, 4, 1, 7000}}, {date200}, dates), kNoExifDate},
      {"a later bad date voids an earlier one",
       tiffWith({toExif}, {date200, {kTagDateTimeOriginal, 2, 20, 0x7FFFFFFF}}, dates),
       kNoExifDate},
      {"entry count larger than the file",
       tiffWith({{0x0100, 3, 1, 1}}, {}, {}).replace(8, 2, "\xFF\xFF"), kNoExifDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keyOf(c.tiff, true), c.want);
    EXPECT_EQ(keyOf(jpegWithExif(c.tiff, 0), false), c.want);
  }
}

TEST(ExifDateKey, TheKeyIsTakenFromFixedCharacterPositions) {
  // Whatever stands between the digit groups is dropped; nothing is validated.
  const std::string tiff = tiffWith({{kTagExifIfd, 4, 1, 100}},
                                    {{kTagDateTimeOriginal, 2, 20, 200}}, {"ABCD-EF-GH-IJ-KL-MN"});
  EXPECT_EQ(keyOf(tiff, true), "ABCDEFGHIJKLMN");
}

TEST(ExifDateKey, FileReadsBeyondTheFirstKilobytesAndPastTheEnd) {
  TempDir dir;
  // Directories and date far into the file, beyond what the reader keeps from the first read.
  TiffWriter w(true);
  w.directory({{kTagExifIfd, 4, 1, 9000}});
  w.raw(std::string(9000 - w.size(), '\0'));
  w.directory({{kTagDateTimeOriginal, 2, 20, 12000}});
  w.raw(std::string(12000 - w.size(), '\0'));
  w.raw(kDate + '\0');
  const std::string far = w.bytes();
  EXPECT_EQ(exifDateKey(dir.write("far.tif", far).string()), kKey);
  EXPECT_EQ(exifDateKey(dir.write("far.jpg", jpegWithExif(far)).string()), kKey);
  EXPECT_EQ(exifDateKey(dir.write("cut.tif", far.substr(0, 12000 + 18)).string()), kNoExifDate);
  EXPECT_EQ(exifDateKey(dir.write("cut2.tif", far.substr(0, 9001)).string()), kNoExifDate);
  // A date that straddles the end of the first 4096 bytes.
  std::string edge =
      tiffWith({{kTagExifIfd, 4, 1, 100}}, {{kTagDateTimeOriginal, 2, 20, 4090}}, {});
  edge.resize(4090, '\0');
  EXPECT_EQ(exifDateKey(dir.write("edge.tif", edge + kDate).string()), kKey);
  EXPECT_EQ(exifDateKey(dir.write("edge2.tif", edge + kDate.substr(0, 18)).string()), kNoExifDate);
}

}  // namespace
}  // namespace lumika
