/*
 * Runs findExifSegment over hand-built JPEG byte strings. segment() writes a marker followed by a
 * big-endian two-byte length, and the constants are segments that commonly come before Exif: JFIF,
 * ICC, an XMP APP1 and a quantization table. exifAt wraps a string in a MemoryReader and returns
 * the APP1 offset found. Each case pairs bytes with the offset expected, or with none when the
 * search must stop or fail.
 */
#include "core/library/exif_segment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumika {
namespace {

std::string segment(uint8_t marker, const std::string& payload) {
  // The length counts its own two bytes. For example, the 14-byte Exif payload gives 16, written
  // as 0x00 0x10.
  const size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

const std::string kSoi = "\xFF\xD8";
const std::string kExif = segment(0xE1, std::string("Exif\0\0II*\0\x08\0\0\0", 14));
const std::string kJfif = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const std::string kXmp = segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 34));
const std::string kIcc = segment(0xE2, std::string("ICC_PROFILE\0", 12) + std::string(300, 'p'));
const std::string kQuantTable = segment(0xDB, std::string(65, '\0'));

std::optional<uint64_t> exifAt(const std::string& bytes) {
  const MemoryReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const std::optional<ExifSegment> found = findExifSegment(reader);
  if (!found) return std::nullopt;
  // The TIFF header follows the 2 marker bytes, 2 length bytes and the 6-byte "Exif\0\0"
  // signature, which adds up to 10.
  EXPECT_EQ(found->tiffHeader(), found->app1Offset + 10);
  return found->app1Offset;
}

TEST(ExifSegment, FoundAmongTheLeadingApplicationSegments) {
  std::string many;
  // Holds one segment fewer than the limit, so an Exif segment placed after them is the last one
  // searched. The "one segment too far" case adds a single empty APP0 to push it past the limit.
  for (int i = 0; i < kMaxLeadingSegments - 1; ++i) many += segment(0xEF, "x");
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<uint64_t> at;
  } cases[] = {
      {"first segment", kSoi + kExif, 2},
      {"after JFIF", kSoi + kJfif + kExif, 2 + kJfif.size()},
      {"after JFIF, ICC and an XMP APP1", kSoi + kJfif + kIcc + kXmp + kExif,
       2 + kJfif.size() + kIcc.size() + kXmp.size()},
      {"as the last segment looked at", kSoi + many + kExif, 2 + many.size()},
      {"one segment too far", kSoi + many + segment(0xE0, "") + kExif, std::nullopt},
      {"after a segment that is not APPn", kSoi + kQuantTable + kExif, std::nullopt},
      {"after a length below 2", kSoi + std::string("\xFF\xE0\x00\x01", 4) + kExif, std::nullopt},
      {"after a length past the end", kSoi + std::string("\xFF\xE0\x7F\xFF", 4) + kExif,
       std::nullopt},
      {"signature cut short", kSoi + kJfif + kExif.substr(0, 9), std::nullopt},
      {"no segments", kSoi, std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exifAt(c.bytes), c.at);
  }
}

}  // namespace
}  // namespace lumika
