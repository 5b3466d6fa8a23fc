/*
 * Builds Exif test data byte by byte. TiffWriter accumulates a TIFF block in the chosen byte
 * order. exifTiff lays out a fixed chain: IFD0, then the Exif directory, then the date string,
 * with hard-coded offsets. jpegWithExif and jfifThenExifJpeg wrap such a block in an APP1 segment
 * between start-of-image and filler ending in end-of-image. Offsets written into entries must
 * match where the writer really puts the bytes, so the calls must follow that layout order.
 */
#include "support/exif_fixture.h"

namespace lumika::test {

TiffWriter::TiffWriter(bool bigEndian) : bigEndian_(bigEndian) {
  // The first four bytes mark the byte order; u32(8) makes the first directory start right after
  // the 8-byte header.
  raw(bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4));
  u32(8);
}

void TiffWriter::u16(uint16_t v) {
  // The bytes are built little-endian and swapped for big-endian: 0x1234 gives 34 12 or 12 34.
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  if (bigEndian_) std::swap(b[0], b[1]);
  bytes_.append(b, 2);
}

void TiffWriter::u32(uint32_t v) {
  // Big-endian writes the high half first, and each half is itself swapped by u16.
  if (bigEndian_) {
    u16(static_cast<uint16_t>(v >> 16));
    u16(static_cast<uint16_t>(v));
  } else {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
}

void TiffWriter::setFirstDirectory(uint32_t offset) {
  // Keeps everything after the header, rewrites the offset in bytes 4 to 7 and appends the rest
  // again, so no other offset moves.
  const std::string body = bytes_.substr(8);
  bytes_.resize(4);
  u32(offset);
  bytes_ += body;
}

void TiffWriter::directory(const std::vector<IfdEntry>& entries) {
  u16(static_cast<uint16_t>(entries.size()));
  for (const IfdEntry& e : entries) {
    u16(e.tag);
    u16(e.type);
    u32(e.count);
    u32(e.value);
  }
  // A zero next-directory offset ends the chain.
  u32(0);
}

std::string exifTiff(const std::string& date, bool bigEndian) {
  TiffWriter w(bigEndian);
  // IFD0 at 8 (2 + 2 * 12 + 4 bytes), Exif directory at 38 (2 + 12 + 4), date at 56.
  w.directory({{0x0112, 3, 1, 1}, {kTagExifIfd, 4, 1, 38}});
  // Type 2 is ASCII with a count of 20: the 19 date characters plus the NUL that follows.
  w.directory({{kTagDateTimeOriginal, 2, 20, 56}});
  w.raw(date);
  w.raw(std::string(1, '\0'));
  return w.bytes();
}

namespace {

std::string segment(uint8_t marker, const std::string& payload) {
  // The length field counts its own two bytes but not the marker: a 10-byte payload records 12.
  const size_t length = payload.size() + 2;
  std::string s = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                   static_cast<char>(length & 0xFF)};
  return s + payload;
}

std::string body(size_t filler) {
  std::string s;
  // Filler bytes are masked to 0x7F, so none of them can be 0xFF and read as a marker before the
  // final FF D9.
  for (size_t i = 0; i < filler; ++i) s += static_cast<char>((i * 37 + 11) & 0x7F);
  return s + "\xFF\xD9";
}

}  // namespace

std::string jpegWithExif(const std::string& tiff, size_t filler) {
  return "\xFF\xD8" + segment(0xE1, std::string("Exif\0\0", 6) + tiff) + body(filler);
}

std::string jfifThenExifJpeg(const std::string& tiff) {
  // With this APP0 segment in front, the Exif APP1 segment is no longer the first after
  // start-of-image.
  const std::string jfif("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  return "\xFF\xD8" + segment(0xE0, jfif) + segment(0xE1, std::string("Exif\0\0", 6) + tiff) +
         body(64);
}

}  // namespace lumika::test
