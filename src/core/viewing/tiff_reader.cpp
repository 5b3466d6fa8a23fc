#include "core/viewing/tiff_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/library/tiff_directory.h"

namespace lumika {

namespace {

constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTypeShort = 3;

class TiffReader {
 public:
  TiffReader(const ByteReader& reader, Bitmap& bitmap, TiffReading reading)
      : reader_(reader), bitmap_(bitmap), reading_(reading) {}

  DecodeResult run() {
    const std::optional<TiffHeader> header = readTiffHeader(reader_, 0);
    if (!header) return pastEnd();
    order_ = header->order;
    // The directory is walked twice: first every size, the compression and the place of every
    // strip are checked against the file without taking any pixel memory, then the picture is
    // created and read. A file that claims a huge picture but cannot hold it fails at once.
    for (bool checking : {true, false}) {
      checking_ = checking;
      created_ = false;
      width_ = height_ = 0;
      DecodeResult failed = DecodeResult::success();
      const bool read = forEachTiffEntry(reader_, order_, header->firstDirectory,
                                         [&](uint32_t, const uint8_t* e) {
                                           failed = entry(e);
                                           return failed.ok();
                                         });
      if (!failed.ok()) return failed;
      if (!read) return pastEnd();
      if (!created_) {
        DecodeResult r = create();
        if (!r.ok()) return r;
      }
    }
    return DecodeResult::success();
  }

 private:
  DecodeResult entry(const uint8_t* e) {
    const uint16_t tag = order_.u16(e), type = order_.u16(e + 2);
    const uint32_t count = order_.u32(e + 4);
    const uint8_t* field = e + 8;
    const uint32_t value = type == kTypeShort ? order_.u16(field) : order_.u32(field);
    switch (tag) {
      case kTagCompression:
        if (value != 1) return DecodeResult::failure(kCompressedTiffError);
        break;
      case kTagImageWidth:
        if (!created_) width_ = value;
        break;
      case kTagImageLength:
        if (!created_) height_ = value;
        break;
      case kTagStripOffsets:
        return strips(type, count, field);
      default:
        break;
    }
    return DecodeResult::success();
  }

  // Fixes the size; outside the checking pass, also creates the black picture.
  DecodeResult create() {
    created_ = true;
    if (width_ == 0 || height_ == 0) return DecodeResult::failure("TIFF without a size");
    if (static_cast<uint64_t>(width_) * height_ > static_cast<uint64_t>(Bitmap::kMaxPixels))
      return DecodeResult::failure("TIFF picture too large");
    if (reading_ == TiffReading::kThumbnailStep)
      step_ = std::max<uint32_t>(1, std::min(width_ / 160, height_ / 80));
    if (checking_) return DecodeResult::success();
    if (!bitmap_.resize(static_cast<int>(width_), static_cast<int>(height_)))
      return DecodeResult::failure("no memory for the picture");
    bitmap_.fill({0, 0, 0});
    return DecodeResult::success();
  }

  DecodeResult strips(uint16_t type, uint32_t count, const uint8_t* field) {
    if (!created_) {
      DecodeResult r = create();
      if (!r.ok()) return r;
    }
    if (count == 0) return DecodeResult::failure("TIFF without strips");
    const uint32_t rowsPerStrip = height_ / count;
    // More strips than rows: every strip holds no row and nothing is read.
    if (rowsPerStrip == 0) return DecodeResult::success();
    const uint64_t rowBytes = uint64_t{width_} * 3;
    // The last row of a strip that is read (every step-th from its first).
    const uint64_t lastRow = (rowsPerStrip - 1) / step_ * step_;
    const uint32_t arrayOffset = order_.u32(field);
    for (uint32_t s = 1; s <= count; ++s) {
      // The strip's start is read only when its rows are due: a huge count costs nothing.
      uint64_t start;
      if (type == kTypeShort) {
        if (count <= 2) {
          start = order_.u16(field + 2 * (s - 1));
        } else {
          uint8_t b[2];
          if (!reader_.read(uint64_t{arrayOffset} + 2 * uint64_t{s - 1}, 2, b)) return pastEnd();
          start = order_.u16(b);
        }
      } else if (count == 1) {
        start = arrayOffset;
      } else {
        uint8_t b[4];
        if (!reader_.read(uint64_t{arrayOffset} + 4 * uint64_t{s - 1}, 4, b)) return pastEnd();
        start = order_.u32(b);
      }
      if (checking_) {
        // The rows read lie one after the other from the start: the last byte of the last one
        // tells whether all of them are in the file.
        uint8_t last;
        if (!reader_.read(start + lastRow * rowBytes + rowBytes - 1, 1, &last)) return pastEnd();
        continue;
      }
      for (uint32_t r = 0; r < rowsPerStrip; r += step_) {
        const uint32_t y = (s - 1) * rowsPerStrip + r;
        uint8_t* out = bitmap_.row(static_cast<int>(y));
        // A whole row at once, straight into the picture, then R, G, B turned into B, G, R.
        if (!reader_.read(start + r * rowBytes, static_cast<size_t>(rowBytes), out))
          return pastEnd();
        if (step_ == 1) {
          for (uint64_t x = 0; x < rowBytes; x += 3) std::swap(out[x], out[x + 2]);
          continue;
        }
        // Every step-th pixel stands for the ones after it; the copies run forwards and never
        // reach the next pixel read.
        for (uint32_t x = 0; x < width_; x += step_) {
          uint8_t* p = out + 3 * uint64_t{x};
          std::swap(p[0], p[2]);
          const uint32_t end = std::min(x + step_, width_);
          for (uint32_t c = x + 1; c < end; ++c) std::memcpy(out + 3 * uint64_t{c}, p, 3);
        }
        const uint32_t endRow = std::min(y + step_, height_);
        for (uint32_t c = y + 1; c < endRow; ++c)
          std::memcpy(bitmap_.row(static_cast<int>(c)), out, static_cast<size_t>(rowBytes));
      }
    }
    return DecodeResult::success();
  }

  static DecodeResult pastEnd() { return DecodeResult::failure("read past the end of the TIFF"); }

  const ByteReader& reader_;
  Bitmap& bitmap_;
  TiffReading reading_;
  bool checking_ = true;  // the first pass: nothing is created or read into the picture
  uint32_t step_ = 1;
  TiffByteOrder order_;
  bool created_ = false;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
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
