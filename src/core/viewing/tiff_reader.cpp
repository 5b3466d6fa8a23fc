#include "core/viewing/tiff_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "core/library/tiff_directory.h"

namespace lumika {

namespace {

constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagPhotometric = 262;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagSamplesPerPixel = 277;
constexpr uint16_t kTagRowsPerStrip = 278;
constexpr uint16_t kTagPlanarConfiguration = 284;
constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeShort = 3;

constexpr uint32_t kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2;
constexpr uint32_t kMaxSamplesPerPixel = 16;

// The entries the reader uses, as the directory gives them.
enum Field : size_t {
  kWidth,
  kLength,
  kBits,
  kCompression,
  kPhotometric,
  kOffsets,
  kSamples,
  kRowsPerStrip,
  kPlanar,
  kFieldCount
};

std::optional<Field> fieldOf(uint16_t tag) {
  switch (tag) {
    case kTagImageWidth:
      return kWidth;
    case kTagImageLength:
      return kLength;
    case kTagBitsPerSample:
      return kBits;
    case kTagCompression:
      return kCompression;
    case kTagPhotometric:
      return kPhotometric;
    case kTagStripOffsets:
      return kOffsets;
    case kTagSamplesPerPixel:
      return kSamples;
    case kTagRowsPerStrip:
      return kRowsPerStrip;
    case kTagPlanarConfiguration:
      return kPlanar;
    default:
      return std::nullopt;
  }
}

struct Entry {
  bool present = false;
  uint16_t type = 0;
  uint32_t count = 0;
  uint8_t value[4] = {};
};

// How the pixels lie in the strips.
struct Layout {
  uint32_t width = 0, height = 0;
  uint32_t samples = 3;      // per pixel
  uint32_t sampleBytes = 1;  // 1 for 8 bits, 2 for 16
  uint32_t photometric = kRgb;
  bool planar = false;          // each sample in strips of its own
  uint32_t rowsPerStrip = 0;    // 0: no strip holds a row
  uint32_t stripsPerPlane = 0;  // the strips holding the rows of one plane (all when chunky)
  bool rowsPerStripGiven = false;

  uint32_t planes() const { return planar ? samples : 1; }
  // The samples that make a pixel's R, G, B (one for grey).
  uint32_t channels() const { return photometric == kRgb ? 3 : 1; }
  uint64_t rowBytes() const { return uint64_t{width} * sampleBytes * (planar ? 1 : samples); }
  // Rows in strip s of a plane: the last strip holds what is left; without RowsPerStrip every
  // strip holds height div strips rows and the rows after them stay black.
  uint32_t rowsIn(uint32_t s) const {
    if (!rowsPerStripGiven) return rowsPerStrip;
    return std::min(rowsPerStrip, height - s * rowsPerStrip);
  }
};

class TiffReader {
 public:
  TiffReader(const ByteReader& reader, Bitmap& bitmap, TiffReading reading)
      : reader_(reader), bitmap_(bitmap), reading_(reading) {}

  // Everything the directory and the strips' places show is checked against the file before
  // any pixel memory is taken: a file that claims a huge picture but cannot hold it fails at
  // once.
  DecodeResult run() {
    const std::optional<TiffHeader> header = readTiffHeader(reader_, 0);
    if (!header) return pastEnd();
    order_ = header->order;
    const bool read =
        forEachTiffEntry(reader_, order_, header->firstDirectory, [&](uint32_t, const uint8_t* e) {
          const std::optional<Field> f = fieldOf(order_.u16(e));
          if (f && !entries_[*f].present) {
            Entry& entry = entries_[*f];
            entry.present = true;
            entry.type = order_.u16(e + 2);
            entry.count = order_.u32(e + 4);
            std::memcpy(entry.value, e + 8, 4);
          }
          return true;
        });
    if (!read) return pastEnd();
    DecodeResult r = layout();
    if (!r.ok()) return r;
    for (bool checking : {true, false}) {
      checking_ = checking;
      if (!checking) {
        if (!bitmap_.resize(static_cast<int>(l_.width), static_cast<int>(l_.height)))
          return DecodeResult::failure("no memory for the picture");
        bitmap_.fill({0, 0, 0});
      }
      r = strips();
      if (!r.ok()) return r;
    }
    return DecodeResult::success();
  }

 private:
  static size_t sizeOf(uint16_t type) { return type == kTypeByte ? 1 : type == kTypeShort ? 2 : 4; }

  // Value i of an entry: in the value field when all of them fit there, else in the array
  // the field points to.
  std::optional<uint32_t> value(const Entry& e, uint32_t i) const {
    const size_t size = sizeOf(e.type);
    uint8_t b[4];
    const uint8_t* p;
    if (uint64_t{e.count} * size <= 4) {
      p = e.value + i * size;
    } else {
      if (!reader_.read(uint64_t{order_.u32(e.value)} + uint64_t{i} * size, size, b))
        return std::nullopt;
      p = b;
    }
    return size == 1 ? *p : size == 2 ? order_.u16(p) : order_.u32(p);
  }

  std::optional<uint32_t> single(Field f, uint32_t absent) const {
    const Entry& e = entries_[f];
    if (!e.present || e.count == 0) return absent;
    return value(e, 0);
  }

  DecodeResult layout() {
    const std::optional<uint32_t> compression = single(kCompression, 1);
    if (!compression) return pastEnd();
    if (*compression != 1) return DecodeResult::failure(kCompressedTiffError);
    const std::optional<uint32_t> width = single(kWidth, 0), height = single(kLength, 0);
    if (!width || !height) return pastEnd();
    l_.width = *width;
    l_.height = *height;
    if (l_.width == 0 || l_.height == 0) return DecodeResult::failure("TIFF without a size");
    if (uint64_t{l_.width} * l_.height > static_cast<uint64_t>(Bitmap::kMaxPixels))
      return DecodeResult::failure("TIFF picture too large");
    if (reading_ == TiffReading::kThumbnailStep)
      step_ = std::max<uint32_t>(1, std::min(l_.width / 160, l_.height / 80));

    // Cameras leave out what the reader needs not know: RGB, three samples of 8 bits.
    const std::optional<uint32_t> photometric = single(kPhotometric, kRgb);
    if (!photometric) return pastEnd();
    const bool grey = *photometric == kWhiteIsZero || *photometric == kBlackIsZero;
    const std::optional<uint32_t> samples = single(kSamples, grey ? 1 : 3);
    const std::optional<uint32_t> planar = single(kPlanar, 1);
    if (!samples || !planar) return pastEnd();
    l_.photometric = *photometric;
    l_.samples = *samples;
    if (!(grey || *photometric == kRgb) || l_.samples < l_.channels() ||
        l_.samples > kMaxSamplesPerPixel || (*planar != 1 && *planar != 2))
      return DecodeResult::failure("TIFF colour format not supported");
    l_.planar = *planar == 2 && l_.samples > 1;
    // Every sample of 8 or of 16 bits; 16 are taken down to their upper 8.
    const Entry& bits = entries_[kBits];
    uint32_t sampleBits = 8;
    for (uint32_t i = 0; bits.present && i < std::min(bits.count, l_.samples); ++i) {
      const std::optional<uint32_t> b = value(bits, i);
      if (!b) return pastEnd();
      if (i == 0) sampleBits = *b;
      if (*b != sampleBits) return DecodeResult::failure("TIFF sample size not supported");
    }
    if (sampleBits != 8 && sampleBits != 16)
      return DecodeResult::failure("TIFF sample size not supported");
    l_.sampleBytes = sampleBits / 8;

    const Entry& offsets = entries_[kOffsets];
    if (!offsets.present) return DecodeResult::success();  // a black picture
    if (offsets.count == 0) return DecodeResult::failure("TIFF without strips");
    const std::optional<uint32_t> rowsPerStrip = single(kRowsPerStrip, 0);
    if (!rowsPerStrip) return pastEnd();
    l_.rowsPerStripGiven = entries_[kRowsPerStrip].present && *rowsPerStrip != 0;
    if (l_.rowsPerStripGiven) {
      l_.rowsPerStrip = std::min(*rowsPerStrip, l_.height);
      l_.stripsPerPlane = (l_.height + l_.rowsPerStrip - 1) / l_.rowsPerStrip;
      if (uint64_t{l_.stripsPerPlane} * l_.planes() > offsets.count)
        return DecodeResult::failure("TIFF with too few strips");
    } else {
      // More strips than rows: every strip holds no row and nothing is read.
      l_.stripsPerPlane = offsets.count / l_.planes();
      l_.rowsPerStrip = l_.stripsPerPlane == 0 ? 0 : l_.height / l_.stripsPerPlane;
    }
    return DecodeResult::success();
  }

  // Where strip index (over all planes) starts.
  std::optional<uint64_t> start(uint32_t index) const { return value(entries_[kOffsets], index); }

  // The checking pass makes sure that every row to be read lies in the file; the reading pass
  // reads them, row by row from the top.
  DecodeResult strips() {
    if (!entries_[kOffsets].present || l_.rowsPerStrip == 0) return DecodeResult::success();
    const uint64_t rowBytes = l_.rowBytes();
    if (checking_) {
      for (uint32_t p = 0; p < l_.planes(); ++p)
        for (uint32_t s = 0; s < l_.stripsPerPlane; ++s) {
          // The rows read lie one after the other from the start: the last byte of the last one
          // tells whether all of them are in the file.
          const std::optional<uint64_t> at = start(p * l_.stripsPerPlane + s);
          if (!at) return pastEnd();
          const uint64_t lastRow = (l_.rowsIn(s) - 1) / step_ * step_;
          uint8_t last;
          if (!reader_.read(*at + lastRow * rowBytes + rowBytes - 1, 1, &last)) return pastEnd();
        }
      return DecodeResult::success();
    }
    const bool direct = !l_.planar && l_.samples == 3 && l_.sampleBytes == 1;
    if (!direct) buffer_.resize(static_cast<size_t>(rowBytes) * (l_.planar ? l_.channels() : 1));
    std::array<uint64_t, 3> starts{};
    uint32_t currentStrip = UINT32_MAX;
    for (uint32_t y = 0; y < l_.height; ++y) {
      const uint32_t s = y / l_.rowsPerStrip, r = y % l_.rowsPerStrip;
      uint8_t* out = bitmap_.row(static_cast<int>(y));
      if (s >= l_.stripsPerPlane) {
        // Below the strips (a file without RowsPerStrip): black, but for the copies of the
        // last row read, which go step rows down like every other.
        const uint32_t last = l_.stripsPerPlane - 1;
        const uint32_t lastRead = last * l_.rowsPerStrip + (l_.rowsIn(last) - 1) / step_ * step_;
        if (y >= lastRead + step_) break;
        std::memcpy(out, bitmap_.row(static_cast<int>(lastRead)), 3 * size_t{l_.width});
        continue;
      }
      if (r % step_ != 0) {
        // A row between the read ones repeats the one read above it in its strip.
        std::memcpy(out, bitmap_.row(static_cast<int>(y - r % step_)), 3 * size_t{l_.width});
        continue;
      }
      if (s != currentStrip) {
        currentStrip = s;
        for (uint32_t c = 0; c < (l_.planar ? l_.channels() : 1); ++c) {
          const std::optional<uint64_t> at = start(c * l_.stripsPerPlane + s);
          if (!at) return pastEnd();
          starts[c] = *at;
        }
      }
      if (direct) {
        // A whole row at once, straight into the picture, then R, G, B turned into B, G, R.
        if (!reader_.read(starts[0] + r * rowBytes, static_cast<size_t>(rowBytes), out))
          return pastEnd();
        if (step_ == 1) {
          for (uint64_t x = 0; x < rowBytes; x += 3) std::swap(out[x], out[x + 2]);
          continue;
        }
        for (uint32_t x = 0; x < l_.width; x += step_) {
          uint8_t* px = out + 3 * uint64_t{x};
          std::swap(px[0], px[2]);
          repeat(out, x);
        }
        continue;
      }
      for (uint32_t c = 0; c < (l_.planar ? l_.channels() : 1); ++c)
        if (!reader_.read(starts[c] + r * rowBytes, static_cast<size_t>(rowBytes),
                          buffer_.data() + c * rowBytes))
          return pastEnd();
      convertRow(out);
    }
    return DecodeResult::success();
  }

  // Pixel x stands for the ones after it up to the next one read.
  void repeat(uint8_t* out, uint32_t x) const {
    const uint32_t end = std::min(x + step_, l_.width);
    for (uint32_t c = x + 1; c < end; ++c)
      std::memcpy(out + 3 * uint64_t{c}, out + 3 * uint64_t{x}, 3);
  }

  // The row in buffer_ (one plane after the other when planar) as B, G, R.
  void convertRow(uint8_t* out) const {
    const uint64_t rowBytes = l_.rowBytes();
    const uint32_t pixelBytes = l_.planar ? l_.sampleBytes : l_.samples * l_.sampleBytes;
    // The upper byte of a 16-bit sample comes first in big-endian files.
    const uint32_t upper = l_.sampleBytes == 2 && order_.little ? 1 : 0;
    auto sample = [&](uint32_t x, uint32_t c) -> uint8_t {
      const uint64_t at = l_.planar ? c * rowBytes + uint64_t{x} * pixelBytes
                                    : uint64_t{x} * pixelBytes + c * l_.sampleBytes;
      const uint8_t v = buffer_[static_cast<size_t>(at + upper)];
      return l_.photometric == kWhiteIsZero ? static_cast<uint8_t>(255 - v) : v;
    };
    const bool rgb = l_.channels() == 3;
    for (uint32_t x = 0; x < l_.width; x += step_) {
      uint8_t* px = out + 3 * uint64_t{x};
      px[2] = sample(x, 0);
      px[1] = rgb ? sample(x, 1) : px[2];
      px[0] = rgb ? sample(x, 2) : px[2];
      if (step_ > 1) repeat(out, x);
    }
  }

  static DecodeResult pastEnd() { return DecodeResult::failure("read past the end of the TIFF"); }

  const ByteReader& reader_;
  Bitmap& bitmap_;
  TiffReading reading_;
  bool checking_ = true;  // the first pass: nothing is created or read into the picture
  uint32_t step_ = 1;
  TiffByteOrder order_;
  std::array<Entry, kFieldCount> entries_{};
  Layout l_;
  std::vector<uint8_t> buffer_;  // one row of samples (of every plane) to convert
};

}  // namespace

DecodeResult readUncompressedTiff(const ByteReader& reader, Bitmap& bitmap, TiffReading reading) {
  const size_t capacityBefore = bitmap.capacity();
  DecodeResult result = TiffReader(reader, bitmap, reading).run();
  if (!result.ok()) bitmap.emptyAfterFailure(capacityBefore);
  return result;
}

DecodeResult readUncompressedTiff(const std::string& path, Bitmap& bitmap) {
  return readUncompressedTiff(path, bitmap, TiffReading::kEveryPixel);
}

DecodeResult readUncompressedTiff(const std::string& path, Bitmap& bitmap, TiffReading reading) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    bitmap.resize(0, 0);
    return DecodeResult::failure("cannot open " + path + ": " + std::strerror(errno));
  }
  DecodeResult result = readUncompressedTiff(FileReader(fd), bitmap, reading);
  ::close(fd);
  return result;
}

}  // namespace lumika
