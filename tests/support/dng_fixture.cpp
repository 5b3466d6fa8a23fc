/*
 * Builds a small little-endian TIFF-structured DNG in memory for tests. IFD0 carries the camera
 * fields and a preview, either a given JPEG or a generated 32x24 RGB picture. A sub-directory
 * holds RGGB sensor samples from `dngSensorSamples`, and a third directory holds the Exif fields.
 * `Ifd` collects entries and serialises them sorted by tag with out-of-line values after them.
 * `makeDng` first sizes every directory to fix the offsets, then patches the placeholder offset
 * entries with `setLong`, and only then concatenates the bytes.
 */
#include "support/dng_fixture.h"

#include <algorithm>
#include <cstring>

namespace lumika::test {

namespace {

// These are the TIFF field types written into each entry; an entry's count is in units of its
// type, not bytes.
enum Type : uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7,
  kSRational = 10
};

// Appends little-endian to match the "II" byte order of the header: 0x1234 becomes 0x34 then 0x12.
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One directory: its entries by tag, with their values as little-endian bytes. A value of more
// than four bytes lies right after the directory.
class Ifd {
 public:
  // The bytes must already hold count values of the given type in little-endian order; nothing
  // here checks that they agree.
  void add(uint16_t tag, Type type, uint32_t count, std::string bytes) {
    entries_.push_back({tag, type, count, std::move(bytes)});
  }
  void shorts(uint16_t tag, std::initializer_list<uint16_t> values) {
    std::string b;
    for (uint16_t v : values) put16(b, v);
    add(tag, kShort, static_cast<uint32_t>(values.size()), b);
  }
  void longs(uint16_t tag, std::initializer_list<uint32_t> values) {
    std::string b;
    for (uint32_t v : values) put32(b, v);
    add(tag, kLong, static_cast<uint32_t>(values.size()), b);
  }
  void ascii(uint16_t tag, const std::string& text) {
    // The count includes the terminating NUL, so a three-letter text stores four bytes and fits
    // inside the entry.
    add(tag, kAscii, static_cast<uint32_t>(text.size() + 1), text + '\0');
  }
  // Each rational is two 32-bit words, numerator then denominator; signed values go out as their
  // two's-complement bits, so SRATIONAL uses the same path.
  void rationals(uint16_t tag, Type type,
                 std::initializer_list<std::pair<int32_t, int32_t>> values) {
    std::string b;
    for (auto [n, d] : values) {
      put32(b, static_cast<uint32_t>(n));
      put32(b, static_cast<uint32_t>(d));
    }
    add(tag, type, static_cast<uint32_t>(values.size()), b);
  }
  // Sets a LONG entry added before (an offset known only once the file is laid out).
  void setLong(uint16_t tag, uint32_t value) {
    // Replaces the value of every entry with this tag by one 32-bit word and leaves the count
    // alone, so it suits entries added with a single LONG.
    for (Entry& e : entries_)
      if (e.tag == tag) {
        e.bytes.clear();
        put32(e.bytes, value);
      }
  }
  size_t size() const {
    // Two-byte entry count, 12 bytes per entry and a four-byte next offset, plus each value over
    // four bytes rounded up to even. Two entries holding 6 and 5 bytes give 2+24+4+6+6 = 42, which
    // must equal what `bytes()` writes because `makeDng` derives offsets from it.
    size_t n = 2 + 12 * entries_.size() + 4;
    for (const Entry& e : entries_)
      if (e.bytes.size() > 4) n += (e.bytes.size() + 1) / 2 * 2;
    return n;
  }
  // The directory placed at offset at, with next as the offset of the following one.
  std::string bytes(uint32_t at, uint32_t next = 0) const {
    // TIFF directories list tags in ascending order; sorting a copy keeps the method const.
    std::vector<Entry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    std::string out, extra;
    // Out-of-line values begin right after the fixed part of the directory, where `size()` starts
    // counting them.
    const uint32_t extraAt = at + 2 + 12 * static_cast<uint32_t>(sorted.size()) + 4;
    put16(out, static_cast<uint16_t>(sorted.size()));
    for (const Entry& e : sorted) {
      put16(out, e.tag);
      put16(out, e.type);
      put32(out, e.count);
      // A value of four bytes or less sits in the entry's value field, padded with zeros.
      if (e.bytes.size() <= 4) {
        std::string v = e.bytes;
        v.resize(4, '\0');
        out += v;
      } else {
        put32(out, extraAt + static_cast<uint32_t>(extra.size()));
        extra += e.bytes;
        // Each out-of-line value is padded to even length, as `size()` assumes, so the next one
        // starts on a word boundary.
        if (extra.size() % 2) extra.push_back('\0');
      }
    }
    put32(out, next);
    return out + extra;
  }

 private:
  struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::string bytes;
  };
  std::vector<Entry> entries_;
};

// The size of a JPEG's frame (its first SOF marker).
void jpegSize(const std::string& jpeg, int& width, int& height) {
  // Starts past the two-byte start marker and steps from segment to segment by their big-endian
  // lengths. If no SOF0 to SOF2 marker is found, width and height keep the caller's values. The
  // `at + 9` bound keeps `b(at + 8)` inside the string.
  for (size_t at = 2; at + 9 < jpeg.size();) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(jpeg[i]); };
    const size_t length = static_cast<size_t>(b(at + 2)) << 8 | b(at + 3);
    if (b(at + 1) >= 0xC0 && b(at + 1) <= 0xC2) {
      height = b(at + 5) << 8 | b(at + 6);
      width = b(at + 7) << 8 | b(at + 8);
      return;
    }
    at += 2 + length;
  }
}

}  // namespace

std::vector<uint16_t> dngSensorSamples(int width, int height) {
  std::vector<uint16_t> samples(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The scene: red rising to the right, green downwards, blue in blocks.
      const int r = 200 + x * 3600 / width;
      const int g = 300 + y * 3400 / height;
      const int b = (x / 8 + y / 8) % 2 ? 3000 : 600;
      // RGGB layout: even row and even column is red, odd row and odd column is blue, and the rest
      // are green. Red stays below 3800, green below 3700 and blue is 600 or 3000, all under the
      // WhiteLevel of 4095.
      const bool evenRow = y % 2 == 0, evenCol = x % 2 == 0;
      samples[static_cast<size_t>(y) * width + x] =
          static_cast<uint16_t>(evenRow && evenCol     ? r
                                : !evenRow && !evenCol ? b
                                                       : g);
    }
  return samples;
}

std::string makeDng(const DngOptions& o) {
  // IFD0: the camera and the preview (or a small RGB thumbnail).
  Ifd ifd0;
  std::string image0;
  // These defaults size the generated preview and are also what remains if `jpegSize` finds no
  // frame.
  int w0 = 32, h0 = 24;
  if (!o.previewJpeg.empty()) {
    jpegSize(o.previewJpeg, w0, h0);
    image0 = o.previewJpeg;
    ifd0.shorts(259, {7});  // JPEG
    ifd0.shorts(262, {6});  // YCbCr
  } else {
    for (int y = 0; y < h0; ++y)
      for (int x = 0; x < w0; ++x) {
        // Three bytes per pixel, top row first; x*8 peaks at 248 and y*10 at 230, so nothing
        // wraps.
        image0.push_back(static_cast<char>(x * 8));
        image0.push_back(static_cast<char>(y * 10));
        image0.push_back(static_cast<char>(100));
      }
    ifd0.shorts(259, {1});
    ifd0.shorts(262, {2});  // RGB
  }
  ifd0.longs(254, {1});  // a reduced picture of the main one
  ifd0.longs(256, {static_cast<uint32_t>(w0)});
  ifd0.longs(257, {static_cast<uint32_t>(h0)});
  ifd0.shorts(258, {8, 8, 8});
  ifd0.ascii(271, o.make);
  ifd0.ascii(272, o.model);
  // The offset entries (273, 330, 34665 and 513) start as 0 and are set once the layout is known;
  // they are added now so that `size()` already counts them.
  ifd0.longs(273, {0});
  ifd0.shorts(274, {static_cast<uint16_t>(o.orientation)});
  ifd0.shorts(277, {3});
  ifd0.longs(278, {static_cast<uint32_t>(h0)});
  // Lets a test record a strip length other than the stored JPEG's size; it is ignored when there
  // is no JPEG preview.
  ifd0.longs(279, {o.previewRecordedLength != 0 && !o.previewJpeg.empty()
                       ? o.previewRecordedLength
                       : static_cast<uint32_t>(image0.size())});
  ifd0.shorts(284, {1});
  ifd0.longs(330, {0});                                           // SubIFDs: the sensor's data
  ifd0.longs(34665, {0});                                         // the Exif directory
  ifd0.add(50706, kByte, 4, std::string("\x01\x04\x00\x00", 4));  // DNG 1.4
  ifd0.ascii(50708, o.make + " " + o.model);
  ifd0.rationals(50721, kSRational,  // ColorMatrix1: XYZ to the camera's colours
                 {{8000, 10000},
                  {-2000, 10000},
                  {-500, 10000},
                  {-3500, 10000},
                  {12000, 10000},
                  {1500, 10000},
                  {-500, 10000},
                  {2000, 10000},
                  {6000, 10000}});
  ifd0.rationals(50728, kRational, {{5000, 10000}, {10000, 10000}, {7000, 10000}});  // as shot
  ifd0.shorts(50778, {21});                                                          // D65
  // The thumbnail entries exist only when a thumbnail is given, so IFD0's size, and every offset
  // after it, depends on this.
  if (!o.thumbnailJpeg.empty()) {
    ifd0.longs(513, {0});
    ifd0.longs(514, {static_cast<uint32_t>(o.thumbnailJpeg.size())});
  }

  // The sensor: an RGGB filter array of 16-bit samples, 12 bits used.
  Ifd raw;
  const std::vector<uint16_t> samples = dngSensorSamples(o.width, o.height);
  std::string rawBytes;
  for (uint16_t s : samples) put16(rawBytes, s);
  raw.longs(254, {0});
  raw.longs(256, {static_cast<uint32_t>(o.width)});
  raw.longs(257, {static_cast<uint32_t>(o.height)});
  raw.shorts(258, {16});
  raw.shorts(259, {1});
  raw.shorts(262, {32803});  // colour filter array
  raw.longs(273, {0});
  raw.shorts(277, {1});
  raw.longs(278, {static_cast<uint32_t>(o.height)});
  raw.longs(279, {static_cast<uint32_t>(rawBytes.size())});
  raw.shorts(284, {1});
  raw.shorts(33421, {2, 2});
  // The 2x2 pattern declared above matches the layout `dngSensorSamples` writes.
  raw.add(33422, kByte, 4, std::string("\x00\x01\x01\x02", 4));  // R G / G B
  raw.shorts(50714, {0});                                        // BlackLevel
  raw.longs(50717, {4095});                                      // WhiteLevel

  Ifd exif;
  exif.add(36864, kUndefined, 4, "0230");
  if (!o.dateTaken.empty()) exif.ascii(36867, o.dateTaken);
  // Written only when non-zero; an fNumberTenths of 28 is stored as 28/10.
  if (o.exposureDenominator)
    exif.rationals(33434, kRational, {{1, static_cast<int32_t>(o.exposureDenominator)}});
  if (o.fNumberTenths)
    exif.rationals(33437, kRational, {{static_cast<int32_t>(o.fNumberTenths), 10}});

  // The layout: header, IFD0, the raw directory, the Exif directory, the thumbnail, IFD0's
  // picture, the samples.
  const uint32_t at0 = 8;
  // Each offset adds the previous block's size. The sizes are taken before `setLong`, which keeps
  // every patched value at four bytes, so they stay valid.
  const uint32_t atRaw = at0 + static_cast<uint32_t>(ifd0.size());
  const uint32_t atExif = atRaw + static_cast<uint32_t>(raw.size());
  const uint32_t atThumb = atExif + static_cast<uint32_t>(exif.size());
  const uint32_t atImage0 = atThumb + static_cast<uint32_t>(o.thumbnailJpeg.size());
  if (!o.thumbnailJpeg.empty()) ifd0.setLong(513, atThumb);
  // Samples start at an even offset; the resize below fills the gap with a zero byte.
  const uint32_t atSamples = (atImage0 + static_cast<uint32_t>(image0.size()) + 1) / 2 * 2;
  ifd0.setLong(273, atImage0);
  ifd0.setLong(330, atRaw);
  ifd0.setLong(34665, atExif);
  raw.setLong(273, atSamples);

  // Byte-order mark and magic, then IFD0's offset. Each directory is written with a next offset of
  // 0, so there is one top-level directory.
  std::string file = std::string("II*\0", 4);
  put32(file, at0);
  file += ifd0.bytes(at0);
  file += raw.bytes(atRaw);
  file += exif.bytes(atExif);
  file += o.thumbnailJpeg;
  file += image0;
  file.resize(atSamples, '\0');
  file += rawBytes;
  return file;
}

}  // namespace lumika::test
