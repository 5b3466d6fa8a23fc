#include "core/viewing/saved_jpeg_header.h"

#include <gtest/gtest.h>

#include "core/library/exif_orientation.h"
#include "support/exif_fixture.h"
#include "support/saved_exif.h"

namespace lumika {
namespace {

// A file that starts FF D8 and the Exif segment holding tiff, as readPhotoInfo describes it.
struct ExifFile {
  std::string bytes;
  ExifRecord record;
};

ExifFile exifFile(const std::string& tiff) {
  ExifFile f;
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const size_t length = payload.size() + 2;
  f.bytes = std::string("\xFF\xD8\xFF\xE1", 4) + static_cast<char>(length >> 8) +
            static_cast<char>(length & 0xFF) + payload + "\xFF\xD9";
  const MemoryReader reader(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
  f.record = readPhotoInfo(reader, f.bytes.size(), ".jpg").info.exif;
  return f;
}

std::string headerOf(const ExifFile& f, const ExifRecord& record, uint32_t w, uint32_t h) {
  const MemoryReader reader(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
  return savedJpegHeader(reader, record, w, h);
}

// The ten bytes after an entry's tag, as written over the original ones.
std::string entryBytes(const std::string& header, const ExifFile& f, uint64_t typeField) {
  return header.substr(typeField - f.record.app1Offset + 2, 10);
}

TEST(SavedJpegHeader, RewritesTheThreeEntriesInTheBlocksByteOrder) {
  struct Case {
    bool bigEndian;
    std::string orientation, pixelX, pixelY;
  };
  const Case cases[] = {
      {false, std::string("\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00", 10),
       std::string("\x04\x00\x01\x00\x00\x00\x20\x03\x00\x00", 10),
       std::string("\x04\x00\x01\x00\x00\x00\x58\x02\x00\x00", 10)},
      {true, std::string("\x00\x03\x00\x00\x00\x01\x00\x01\x00\x00", 10),
       std::string("\x00\x04\x00\x00\x00\x01\x00\x00\x03\x20", 10),
       std::string("\x00\x04\x00\x00\x00\x01\x00\x00\x02\x58", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bigEndian);
    const ExifFile f = exifFile(test::cameraExifTiff(c.bigEndian, 8, 4000, 3000));
    ASSERT_NE(f.record.orientationEntry, 0u);
    ASSERT_NE(f.record.pixelXEntry, 0u);
    const std::string header = headerOf(f, f.record, 800, 600);
    // FF D8 and the whole segment, nothing of what follows it.
    ASSERT_EQ(header.size(), f.record.app1Length + 4u);
    EXPECT_EQ(header.substr(0, 4), "\xFF\xD8\xFF\xE1");
    EXPECT_EQ(entryBytes(header, f, f.record.orientationEntry), c.orientation);
    EXPECT_EQ(entryBytes(header, f, f.record.pixelXEntry), c.pixelX);
    EXPECT_EQ(entryBytes(header, f, f.record.pixelYEntry), c.pixelY);
  }
}

// A block after a JFIF segment is carried just as well: the header is FF D8 and the block.
TEST(SavedJpegHeader, TakesTheBlockFromWhereItLies) {
  const ExifFile plain = exifFile(test::cameraExifTiff(false, 6, 4000, 3000));
  ExifFile f;
  const std::string jfif("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  f.bytes = "\xFF\xD8" + jfif + plain.bytes.substr(2);
  const MemoryReader reader(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
  f.record = readPhotoInfo(reader, f.bytes.size(), ".jpg").info.exif;
  ASSERT_EQ(f.record.app1Offset, 20u);
  const std::string header = headerOf(f, f.record, 800, 600);
  EXPECT_EQ(header.substr(0, 4), "\xFF\xD8\xFF\xE1");
  EXPECT_EQ(header.size(), f.record.app1Length + 4u);
  EXPECT_EQ(entryBytes(header, f, f.record.pixelXEntry).substr(6, 2), "\x20\x03");
}

// The header may be 1,000,000 bytes long and no longer.
TEST(SavedJpegHeader, CarriesNoBlockBeyondTheLimit) {
  ExifFile f = exifFile(test::cameraExifTiff(false, 6, 4000, 3000));
  f.bytes.resize(kMaxSavedHeader + 16, '\0');
  for (uint32_t length : {uint32_t{kMaxSavedHeader - 4}, uint32_t{kMaxSavedHeader - 3}}) {
    SCOPED_TRACE(length);
    ExifRecord record = f.record;
    record.app1Length = length;
    const std::string header = headerOf(f, record, 800, 600);
    if (length + 4 <= kMaxSavedHeader) {
      EXPECT_EQ(header.size(), kMaxSavedHeader);
      EXPECT_EQ(entryBytes(header, f, f.record.orientationEntry).substr(6, 1), "\x01");
    } else {
      EXPECT_EQ(header, "\xFF\xD8");
    }
  }
}

// A directory holding Orientation twice turns the photo by the first; the saved photo, already
// upright, must not be turned again by it.
TEST(SavedJpegHeader, SetsUprightTheOrientationThePhotoIsTurnedBy) {
  test::TiffWriter tiff(false);
  tiff.directory({{0x0112, 3, 1, 6}, {0x0112, 3, 1, 8}});
  const ExifFile f = exifFile(tiff.bytes());
  ASSERT_EQ(exifRotationFromReader(
                MemoryReader(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size()),
                true),
            1);
  const std::string saved = headerOf(f, f.record, 800, 600) + "\xFF\xD9";
  ASSERT_GT(saved.size(), 4u);
  EXPECT_EQ(exifRotationFromReader(
                MemoryReader(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()), true),
            0);
}

// A block that cannot be corrected is left out rather than carried with a wrong turn or size.
TEST(SavedJpegHeader, LeavesOutABlockItCannotCorrect) {
  const ExifFile f = exifFile(test::cameraExifTiff(false, 6, 4000, 3000));
  struct Case {
    const char* what;
    ExifRecord record;
  };
  ExifRecord outside = f.record, wrongTag = f.record, cutShort = f.record, noSegment = f.record;
  outside.orientationEntry = f.bytes.size() - 4;  // past the segment
  wrongTag.pixelXEntry = f.record.orientationEntry + 12;  // the Exif directory's pointer
  cutShort.app1Length = static_cast<uint32_t>(f.bytes.size());  // runs past the file's end
  noSegment.app1Offset = 0;
  for (const Case& c : {Case{"an entry outside the segment", outside},
                        Case{"an entry holding another tag", wrongTag},
                        Case{"a segment longer than the file", cutShort},
                        Case{"no APP1 marker at the offset", noSegment}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(headerOf(f, c.record, 800, 600), "\xFF\xD8");
  }
  EXPECT_EQ(headerOf(f, ExifRecord{}, 800, 600), "\xFF\xD8") << "no block";
}

}  // namespace
}  // namespace lumika
