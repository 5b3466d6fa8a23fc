/*
 * Tests readPhotoInfo, which gives a photo file's size text and, for JPEG and TIFF names, texts
 * read from its Exif data: camera and maker, exposure, flash and bias, date and time, plus the
 * file offsets of entries that a saved copy corrects. ExifBuilder lays out a TIFF block in either
 * byte order, with IFD0, an optional Exif directory and trailing value blobs; test::jpegWithExif
 * wraps it in a JPEG, and infoOf writes the bytes to a temporary file whose extension picks how it
 * is read. The cases cover formatting and rounding, both byte orders, directories anywhere in the
 * file, and failure on any read past its end.
 */
#include "core/viewing/photo_info.h"

#include <gtest/gtest.h>

#include "support/exif_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

// TIFF field type codes for ASCII, SHORT, LONG, RATIONAL and SRATIONAL values.
constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSRational = 10;

// One directory entry: its value is the offset of blob when blob is set, else the raw bytes
// of field when set, else value.
struct E {
  uint16_t tag, type;
  uint32_t count;
  uint32_t value = 0;
  // Values too long for the entry's four bytes, such as rationals, are appended after the
  // directories and the entry holds their offset.
  std::string blob;
  // Exactly four bytes written in place of the offset, for values that fit in the entry.
  std::string field;
};

// Every number is written in the byte order fixed at construction, which matches the II or MM mark
// that build puts in the header.
class ExifBuilder {
 public:
  explicit ExifBuilder(bool big) : big_(big) {}
  // Built little-endian, then the two bytes are swapped for big-endian.
  std::string u16(uint16_t v) const {
    std::string s = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    if (big_) std::swap(s[0], s[1]);
    return s;
  }
  std::string u32(uint32_t v) const {
    // The high half comes first in big-endian, the low half first in little-endian.
    return big_ ? u16(static_cast<uint16_t>(v >> 16)) + u16(static_cast<uint16_t>(v))
                : u16(static_cast<uint16_t>(v)) + u16(static_cast<uint16_t>(v >> 16));
  }
  E rational(uint16_t tag, uint32_t n, uint32_t d) const {
    // A rational is eight bytes, numerator then denominator, so it always goes into a blob.
    return {tag, kRational, 1, 0, u32(n) + u32(d)};
  }
  E srational(uint16_t tag, int32_t n, int32_t d) const {
    return {tag, kSRational, 1, 0, u32(static_cast<uint32_t>(n)) + u32(static_cast<uint32_t>(d))};
  }
  E shortValue(uint16_t tag, uint16_t v) const {
    // The short takes the first two bytes of the value field in either byte order, and two zero
    // bytes fill the rest.
    return {tag, kShort, 1, 0, "", u16(v) + std::string(2, '\0')};
  }
  static E ascii(uint16_t tag, const std::string& text) {
    const auto count = static_cast<uint32_t>(text.size() + 1);
    // A text of up to three characters plus its terminator fits in the entry, padded with zeros to
    // four bytes: "v1" has count 3 and is stored as v, 1, 0, 0. Longer texts go to a blob.
    if (count <= 4) return {tag, kAscii, count, 0, "", (text + std::string(4, '\0')).substr(0, 4)};
    return {tag, kAscii, count, 0, text + '\0'};
  }

  // The TIFF block: header, IFD0 at 8 (with an Exif pointer last when exif is not empty), the
  // Exif directory, then the blobs. exifOffset receives the Exif directory's offset.
  std::string build(std::vector<E> ifd0, const std::vector<E>& exif,
                    uint32_t* exifOffset = nullptr) const {
    if (!exif.empty()) ifd0.push_back({34665, kLong, 1, 0});
    // IFD0 starts at 8 with a 2-byte count, 12 bytes per entry and a 4-byte next offset; two
    // entries and the Exif pointer give 8 + 2 + 36 + 4 = 50.
    const uint32_t exifAt = static_cast<uint32_t>(8 + 2 + 12 * ifd0.size() + 4);
    if (!exif.empty()) ifd0.back().value = exifAt;
    if (exifOffset) *exifOffset = exifAt;
    // Blobs start after the last directory, sized the same way; without an Exif directory they
    // follow IFD0 directly.
    uint32_t blobAt = exifAt + (exif.empty() ? 0 : static_cast<uint32_t>(2 + 12 * exif.size() + 4));
    std::string blobs;
    // The byte-order mark with the TIFF magic number 42, then IFD0's offset, always 8.
    std::string out = (big_ ? std::string("MM\0*", 4) : std::string("II*\0", 4)) + u32(8);
    auto directory = [&](const std::vector<E>& entries) {
      out += u16(static_cast<uint16_t>(entries.size()));
      for (const E& e : entries) {
        out += u16(e.tag) + u16(e.type) + u32(e.count);
        if (!e.blob.empty()) {
          // Blob offsets are handed out in the order entries are written, IFD0 first, which is the
          // order the blobs are appended in.
          out += u32(blobAt + static_cast<uint32_t>(blobs.size()));
          blobs += e.blob;
        } else if (!e.field.empty()) {
          out += e.field;
        } else {
          out += u32(e.value);
        }
      }
      // A next-directory offset of 0 ends each directory chain.
      out += u32(0);
    };
    directory(ifd0);
    if (!exif.empty()) directory(exif);
    return out + blobs;
  }

 private:
  bool big_;
};

// Each call makes its own temporary directory, and the name's extension decides how the file is
// read.
PhotoInfoResult infoOf(const std::string& name, const std::string& bytes) {
  test::TempDir dir;
  return readPhotoInfo(dir.write(name, bytes).string());
}

TEST(PhotoInfo, FileSizeIsRightAlignedInKilobytes) {
  // Kilobytes are thousands of bytes rounded half up, so 499 gives 0, 500 gives 1 and 12,345,678
  // gives 12346. The text is padded on the left to eight characters, and a longer one such as
  // [12346KB] is not cut.
  const std::pair<uint64_t, const char*> cases[] = {
      {2'730'000, "[2730KB]"}, {51'000, "  [51KB]"},  {499, "   [0KB]"},         {500, "   [1KB]"},
      {9'499, "   [9KB]"},     {999'499, " [999KB]"}, {12'345'678, "[12346KB]"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(fileSizeText(bytes), text) << bytes;
  // A BMP name still gets the size text, taken from the file's length.
  EXPECT_EQ(infoOf("a.bmp", std::string(51'000, 'x')).info.fileSize, "  [51KB]");
}

TEST(PhotoInfo, CameraModelFirmwareAndMakerTexts) {
  struct Case {
    std::string model;
    const char *software, *make, *camera, *maker;
  };
  // The expected camera texts show the model shortened as each case lists, any firmware after it
  // as [v...], trailing spaces gone, a blank firmware left out and bytes after an embedded NUL
  // ignored. The maker is a short form of the make in brackets.
  const Case cases[] = {
      {"KODAK DC4800 ZOOM DIGITAL CAMERA", nullptr, "EASTMAN KODAK COMPANY", "DC4800 Z", "(KODAK)"},
      {"Canon PowerShot S40", "Ver1.01", "Canon", "PowerShot S40 [v1.01]", "(Canon)"},
      {"E995", "V2.0", "NIKON CORPORATION", "E995 [v2.0]", "(NIKON)"},
      {"C-4000Z   ", "1.00  ", "OLYMPUS OPTICAL CO.,LTD", "C-4000Z [v1.00]", "(OLYMPUS)"},
      {"Konica Digital Camera KD-400Z", "Firmware Ver 2", "Konica Corporation", "KD-400Z [v 2]",
       "(Konica)"},
      {"PENTAX Optio Zoom 60", "   ", "Asahi Optical Co.,Ltd", "Optio Z 60", "(Asahi Optical)"},
      {"S40", "v1", "FUJIFILM   ", "S40 [v1]", "(FUJIFILM)"},  // short texts lie in the entry
      {std::string("Exilim\0junk", 11), nullptr, "CASIO COMPUTER CO.,LTD.", "Exilim", "(CASIO)"},
  };
  // Every case runs in both byte orders.
  for (bool big : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.model + (big ? " big-endian" : ""));
      ExifBuilder b(big);
      std::vector<E> ifd0 = {ExifBuilder::ascii(271, c.make), ExifBuilder::ascii(272, c.model)};
      if (c.software) ifd0.push_back(ExifBuilder::ascii(305, c.software));
      const PhotoInfoResult r = infoOf("p.jpg", test::jpegWithExif(b.build(ifd0, {})));
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_EQ(r.info.camera, c.camera);
      EXPECT_EQ(r.info.maker, c.maker);
    }
  }
}

TEST(PhotoInfo, ExposureTexts) {
  struct Case {
    const char* name;
    std::vector<E> (*entries)(const ExifBuilder&);
    const char *satsuei, *strobe, *satsuei2;
  };
  // Exposure times below a second reduce to 1/n (10/1250 gives 1/125), and longer ones round to
  // whole seconds (15/10 gives 2). A time or aperture alone is followed by a space.
  const Case cases[] = {
      {"aperture, time, ISO",
       [](const ExifBuilder& b) {
         // Aperture 95/10 prints as F9.5, time 1/1000 as a fraction and ISO as a whole number, all
         // in satsuei.
         return std::vector<E>{b.rational(33437, 95, 10), b.rational(33434, 1, 1000),
                               b.shortValue(34855, 200)};
       },
       "F9.5 1/1000 ISO200", "", ""},
      {"time 10/1250",
       [](const ExifBuilder& b) { return std::vector<E>{b.rational(33434, 10, 1250)}; }, "1/125 ",
       "", ""},
      {"time 2/1", [](const ExifBuilder& b) { return std::vector<E>{b.rational(33434, 2, 1)}; },
       "2 ", "", ""},
      {"time 15/10", [](const ExifBuilder& b) { return std::vector<E>{b.rational(33434, 15, 10)}; },
       "2 ", "", ""},
      {"time with a zero denominator or numerator",
       [](const ExifBuilder& b) {
         // A zero denominator and a zero numerator both leave the time out.
         return std::vector<E>{b.rational(33434, 1, 0), b.rational(33434, 0, 5)};
       },
       "", "", ""},
      {"shutter speed value 6.97",
       [](const ExifBuilder& b) { return std::vector<E>{b.srational(37377, 697, 100)}; }, "1/125 ",
       "", ""},
      {"shutter speed value -1 (2 seconds)",
       [](const ExifBuilder& b) { return std::vector<E>{b.srational(37377, -1, 1)}; }, "2 ", "",
       ""},
      {"exposure time wins over a shutter speed value before it",
       [](const ExifBuilder& b) {
         // A shutter speed value v means 2^-v seconds, so 6.97 gives 1/125, 5 gives 1/32 and -1
         // gives 2. An exposure time wins here even though a shutter speed value comes before it.
         return std::vector<E>{b.srational(37377, 10, 1), b.rational(33434, 1, 60),
                               b.srational(37377, 7, 1)};
       },
       "1/60 ", "", ""},
      {"only the first shutter speed value counts",
       [](const ExifBuilder& b) {
         // Only the first value, 5, counts: 2^5 = 32.
         return std::vector<E>{b.srational(37377, 5, 1), b.srational(37377, 8, 1)};
       },
       "1/32 ", "", ""},
      {"absurd shutter speed values are left out",
       [](const ExifBuilder& b) {
         // None of the three produces a time: neither the two extreme values nor 3/-1, with its
         // negative denominator.
         return std::vector<E>{b.srational(37377, 2000, 1), b.srational(37377, INT32_MIN, 1),
                               b.srational(37377, 3, -1)};
       },
       "", "", ""},
      {"ISO 0 and a flash that did not fire",
       [](const ExifBuilder& b) {
         // ISO 0 prints nothing, and flash value 0x10 has bit 0 clear; 0x19 in the next case has
         // it set and gives the star.
         return std::vector<E>{b.shortValue(34855, 0), b.shortValue(37385, 0x10)};
       },
       "", "", ""},
      {"flash fired",
       [](const ExifBuilder& b) { return std::vector<E>{b.shortValue(37385, 0x19)}; }, "", "★", ""},
      {"bias, focal length, sharpness",
       [](const ExifBuilder& b) {
         // Bias 1/3 prints as +0.3EV with one decimal, focal length 56/10 as 5.6mm and sharpness 1
         // as Soft, all in satsuei2.
         return std::vector<E>{b.srational(37380, 1, 3), b.rational(37386, 56, 10),
                               b.shortValue(41994, 1)};
       },
       "", "", "(+0.3EV) 5.6mm Soft"},
      {"bias -2/3", [](const ExifBuilder& b) { return std::vector<E>{b.srational(37380, -2, 3)}; },
       "", "", "(-0.7EV) "},
      {"bias 0", [](const ExifBuilder& b) { return std::vector<E>{b.srational(37380, 0, 1)}; }, "",
       "", "(0.0EV) "},
      {"bias 0/0", [](const ExifBuilder& b) { return std::vector<E>{b.srational(37380, 0, 0)}; },
       "", "", "(0.0EV) "},
      {"halves go away from zero",
       [](const ExifBuilder& b) {
         // -1/4 is -0.25 and becomes -0.3; 5/4 is 1.25 and becomes 1.3. Both round away from zero.
         return std::vector<E>{b.srational(37380, -1, 4), b.rational(37386, 5, 4)};
       },
       "", "", "(-0.3EV) 1.3mm "},
      {"a tiny negative bias has no minus sign",
       [](const ExifBuilder& b) { return std::vector<E>{b.srational(37380, -1, 100)}; }, "", "",
       "(0.0EV) "},
      {"hard, and an unknown sharpness is empty",
       [](const ExifBuilder& b) {
         // Sharpness 2 prints Hard and 0 in the next case prints nothing; aperture 28/10 goes to
         // satsuei as F2.8.
         return std::vector<E>{b.shortValue(41994, 2), b.rational(33437, 28, 10)};
       },
       "F2.8 ", "", "Hard"},
      {"normal sharpness",
       [](const ExifBuilder& b) { return std::vector<E>{b.shortValue(41994, 0)}; }, "", "", ""},
  };
  for (bool big : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (big ? " big-endian" : ""));
      ExifBuilder b(big);
      const PhotoInfoResult r = infoOf("p.jpeg", test::jpegWithExif(b.build({}, c.entries(b))));
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_EQ(r.info.satsuei, c.satsuei);
      EXPECT_EQ(r.info.strobe, c.strobe);
      EXPECT_EQ(r.info.satsuei2, c.satsuei2);
      // None of these entries is a date, so dateFound stays false.
      EXPECT_FALSE(r.info.dateFound);
    }
  }
}

// Reads a 16-bit value from the file bytes, to check what lies at a recorded offset.
uint16_t le16(const std::string& s, uint64_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
uint16_t be16(const std::string& s, uint64_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

// The Exif block right after the start-of-image marker, and after a JFIF segment (18 bytes):
// the same texts, and the record names the entries where they lie in each file.
TEST(PhotoInfo, DateAndTheEntriesASavedCopyCorrects) {
  ExifBuilder b(false);
  uint32_t exifAt = 0;
  // IFD0 holds a four-byte make and orientation 6; the Exif directory holds aperture 4, the pixel
  // width as LONG, the height as SHORT and a 20-byte date.
  const std::string tiff =
      b.build({{0x010F, kAscii, 4, 0, "", std::string("Ab\0\0", 4)}, b.shortValue(274, 6)},
              {b.rational(33437, 4, 1),
               {40962, kLong, 1, 1600},
               {40963, kShort, 1, 1200},
               {36867, kAscii, 20, 0, std::string("2003:07:15 14:05:09\0", 20)}},
              &exifAt);
  // The APP1 segment is at 2 right after the start-of-image marker, or at 20 after an 18-byte JFIF
  // segment.
  for (const auto& [jpeg, app1] :
       {std::pair{test::jpegWithExif(tiff), 2u}, std::pair{test::jfifThenExifJpeg(tiff), 20u}}) {
    SCOPED_TRACE(app1);
    const PhotoInfoResult r = infoOf("IMG.JPG", jpeg);
    ASSERT_TRUE(r.ok()) << r.error;
    // The year is cut to two digits and the colons become slashes.
    EXPECT_EQ(r.info.date, "03/07/15");
    EXPECT_EQ(r.info.time, "14:05:09");
    EXPECT_TRUE(r.info.dateFound);
    EXPECT_EQ(r.info.satsuei, "F4.0 ");
    EXPECT_EQ(r.info.exif.app1Offset, app1);
    // The APP1 length covers its own two length bytes, the six-byte Exif header and the TIFF
    // block.
    EXPECT_EQ(r.info.exif.app1Length, tiff.size() + 8);
    // Each recorded offset is the type field of its entry in the file; the tag precedes it.
    const uint64_t shift = app1 - 2;
    EXPECT_EQ(r.info.exif.orientationEntry, 12u * 2 + 12 + shift);
    EXPECT_EQ(r.info.exif.pixelXEntry, exifAt + 12u * 2 + 4 + shift);
    EXPECT_EQ(r.info.exif.pixelYEntry, exifAt + 12u * 3 + 4 + shift);
    // The tag two bytes before each offset and the type at it show that the offsets point into the
    // right entries.
    EXPECT_EQ(le16(jpeg, r.info.exif.orientationEntry - 2), 274);
    EXPECT_EQ(le16(jpeg, r.info.exif.pixelXEntry - 2), 40962);
    EXPECT_EQ(le16(jpeg, r.info.exif.pixelXEntry), kLong);
    EXPECT_EQ(le16(jpeg, r.info.exif.pixelYEntry - 2), 40963);
  }
}

TEST(PhotoInfo, TiffReadsTheFirstDirectoryWhereverTheHeaderPutsIt) {
  ExifBuilder b(true);
  const std::string tiff = b.build(
      {ExifBuilder::ascii(272, "Canon PowerShot S40"), b.shortValue(274, 1)},
      {b.rational(33434, 1, 250), {36867, kAscii, 20, 0, std::string("2004:01:02 03:04:05", 20)}});

  // Right after the header, or at the end.
  const PhotoInfoResult t = infoOf("p.TIFF", tiff);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(t.info.camera, "PowerShot S40");
  EXPECT_EQ(t.info.date, "04/01/02");
  // A bare TIFF file has no APP1 segment, so the length is 0.
  EXPECT_EQ(t.info.exif.app1Length, 0u);
  // The copied IFD0 keeps offsets into the first copy's blobs and Exif directory, so only
  // following the header's offset finds the entries.
  std::string atEnd = tiff + tiff.substr(8);  // IFD0 again, its offsets still pointing before it
  // The header's IFD0 offset now points at the copy.
  atEnd.replace(4, 4, b.u32(static_cast<uint32_t>(tiff.size())));
  atEnd.replace(8, 2, b.u16(0));  // the directory at 8 is empty now
  const PhotoInfoResult end = infoOf("end.tif", atEnd);
  ASSERT_TRUE(end.ok()) << end.error;
  EXPECT_EQ(end.info.camera, "PowerShot S40");
  EXPECT_EQ(end.info.satsuei, "1/250 ");
  // The orientation entry is now found in the copy; the file is big-endian, so be16 reads its tag.
  EXPECT_EQ(be16(atEnd, end.info.exif.orientationEntry - 2), 274);

  // Any other extension reads nothing but the size.
  const PhotoInfoResult bmp = infoOf("p.bmp", tiff);
  ASSERT_TRUE(bmp.ok());
  EXPECT_EQ(bmp.info.camera, "");
}

TEST(PhotoInfo, ReadsOutsideTheFileFail) {
  ExifBuilder b(false);
  struct Case {
    const char* name;
    std::string jpeg;
  };
  const Case cases[] = {
      {"model text past the end", test::jpegWithExif(b.build({{272, kAscii, 40, 5000}}, {}), 0)},
      {"huge text count", test::jpegWithExif(b.build({{272, kAscii, 0xFFFFFFF0, 8}}, {}), 0)},
      {"Exif directory past the end",
       test::jpegWithExif(b.build({{34665, kLong, 1, 0x7FFFFFFF}}, {}), 0)},
      {"rational past the end",
       test::jpegWithExif(b.build({}, {{33437, kRational, 1, 900000}}), 0)},
      {"date past the end", test::jpegWithExif(b.build({}, {{36867, kAscii, 20, 0xFFFFFFFF}}), 0)},
      {"directory cut short", std::string("\xFF\xD8\xFF\xE1\0\x20"
                                          "Exif\0\0"
                                          "II*\0\x08\0\0\0\x09\0",
                                          22)},
      {"shorter than the JPEG head", std::string("\xFF\xD8\xFF\xE1", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(infoOf("p.jpg", c.jpeg).ok());
  }
  // An Exif pointer whose count is not 1 is not followed.
  EXPECT_TRUE(
      infoOf("p.jpg", test::jpegWithExif(b.build({{34665, kLong, 2, 0x7FFFFFFF}}, {}))).ok());
  // A missing path fails, and so does a folder named like a photo.
  EXPECT_FALSE(readPhotoInfo("/nonexistent/p.jpg").ok());
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.jpg");
  EXPECT_FALSE(readPhotoInfo((dir.path() / "folder.jpg").string()).ok());
}

TEST(PhotoInfo, ManyPointersToOneExifDirectoryReadItOnce) {
  // 60000 pointers to one Exif directory of 4000 entries: walked each time, that would be 240
  // million entries; the result is the same as with one pointer.
  ExifBuilder b(false);
  // IFD0 of 60000 entries ends at 8 + 2 + 720000 + 4 = 720014, and build adds no blobs here, so
  // the Exif directory appended by hand starts exactly there.
  const uint32_t exifAt = 8 + 2 + 12 * 60000 + 4;
  std::vector<E> ifd0(60000, E{34665, kLong, 1, exifAt});
  std::string tiff = b.build(ifd0, {});
  ASSERT_EQ(tiff.size(), exifAt);
  // The blobs follow the 4001-entry directory, 2 + 48012 + 4 bytes after its start.
  const uint32_t blobAt = exifAt + 2 + 12 * 4001 + 4;
  tiff += b.u16(4001);
  // All 4000 exposure-time entries point at the same first rational, 1/8.
  for (int j = 0; j < 4000; ++j) tiff += b.u16(33434) + b.u16(kRational) + b.u32(1) + b.u32(blobAt);
  // The last entry is a bias pointing 8 bytes further, at -2/3, followed by the next-directory
  // offset 0.
  tiff += b.u16(37380) + b.u16(kSRational) + b.u32(1) + b.u32(blobAt + 8) + b.u32(0);
  tiff += b.u32(1) + b.u32(8) + b.u32(static_cast<uint32_t>(-2)) + b.u32(3);
  const PhotoInfoResult r = infoOf("p.tif", tiff);
  ASSERT_TRUE(r.ok()) << r.error;
  // The 4000 equal times give one 1/8 text, and the bias -2/3 rounds to -0.7.
  EXPECT_EQ(r.info.satsuei, "1/8 ");
  EXPECT_EQ(r.info.satsuei2, "(-0.7EV) ");
}

}  // namespace
}  // namespace lumika
