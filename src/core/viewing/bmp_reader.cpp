#include "core/viewing/bmp_reader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lumika {

namespace {

// Qt refuses to allocate more than this for one decoded picture (it decodes to 32 bits per
// pixel): enough for the largest picture a Bitmap accepts.
constexpr int kAllocationLimitMb =
    static_cast<int>((Bitmap::kMaxPixels * 4 + (int64_t{1} << 20) - 1) >> 20);

uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct BmpHeader {
  bool tooShort = false;  // uncompressed, and the file is too short for the pixels it claims
  bool rle = false;       // RLE8 or RLE4
};

// Peeks at the header of a BMP file. An uncompressed file too short for its pixels is refused
// before Qt allocates the whole picture to find out. An RLE stream may leave pixels unwritten
// (it can end early or jump over them), which Qt leaves as they were in fresh memory.
BmpHeader peekHeader(const std::string& path) {
  BmpHeader header;
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly)) return header;
  uint8_t h[54];
  if (file.read(reinterpret_cast<char*>(h), sizeof h) != static_cast<qint64>(sizeof h))
    return header;
  if (h[0] != 'B' || h[1] != 'M') return header;
  // Headers of 40, 64, 108 and 124 bytes hold 32-bit sizes and a compression; Qt reads any
  // other as the old 12-byte header with 16-bit sizes and no compression.
  const uint32_t headerSize = le32(h + 14);
  uint64_t width, bits;
  int64_t height;
  uint32_t compression = 0;
  if (headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124) {
    width = le32(h + 18);
    height = static_cast<int32_t>(le32(h + 22));
    bits = uint64_t{h[28]} | uint64_t{h[29]} << 8;
    compression = le32(h + 30);
  } else {
    width = uint64_t{h[18]} | uint64_t{h[19]} << 8;
    height = static_cast<int16_t>(h[20] | h[21] << 8);
    bits = uint64_t{h[24]} | uint64_t{h[25]} << 8;
  }
  header.rle = compression == 1 || compression == 2;
  if (compression != 0 && compression != 3 && compression != 6) return header;  // RGB, bit fields
  if (width > 0x7FFFFFFF) return header;
  const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
  const uint64_t need =
      uint64_t{le32(h + 10)} + rowBytes * static_cast<uint64_t>(std::llabs(height));
  header.tooShort = static_cast<uint64_t>(file.size()) < need;
  return header;
}

void copyRows(const QImage& image, Bitmap& bitmap) {
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* out = bitmap.row(y);
    for (int x = 0; x < w; ++x, out += 3) {
      const QRgb p = in[x];
      out[0] = static_cast<uint8_t>(qBlue(p));
      out[1] = static_cast<uint8_t>(qGreen(p));
      out[2] = static_cast<uint8_t>(qRed(p));
    }
  }
}

DecodeResult readWithQt(const std::string& path, const char* format, bool zeroFirst,
                        Bitmap& bitmap) {
  bitmap.resize(0, 0);
  QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)), QByteArray(format));
  reader.setAllocationLimit(kAllocationLimitMb);
  // The header's size comes first: an absurd one is refused before anything is decoded.
  // A top-down BMP reports a negative height.
  const QSize size = reader.size();
  if (static_cast<int64_t>(std::abs(size.width())) * std::abs(size.height()) > Bitmap::kMaxPixels) {
    return DecodeResult::failure("picture of " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height()) + " pixels is too large");
  }
  QImage image;
  // Qt decodes into a picture of the right size and format that it is handed: one filled with
  // zeros leaves the pixels a stream does not write at palette entry 0.
  if (zeroFirst && size.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
    image = QImage(size, reader.imageFormat());
    if (image.isNull()) return DecodeResult::failure("no memory for the picture");
    image.fill(0);
  }
  if (!reader.read(&image) || image.isNull())
    return DecodeResult::failure("cannot read " + path + ": " + reader.errorString().toStdString());
  if (image.format() == QImage::Format_BGR888) {
    if (!bitmap.resize(image.width(), image.height()))
      return DecodeResult::failure("no memory for the picture");
    const size_t rowBytes = static_cast<size_t>(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(bitmap.row(y), image.constScanLine(y), rowBytes);
    return DecodeResult::success();
  }
  // 24- and 32-bit files arrive as 32-bit pixels and are copied as they are (alpha dropped,
  // not blended); palettes and 16-bit pixels are widened to 32 bits first.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return DecodeResult::failure("no memory to convert the picture");
  }
  if (!bitmap.resize(image.width(), image.height()))
    return DecodeResult::failure("no memory for the picture");
  copyRows(image, bitmap);
  return DecodeResult::success();
}

}  // namespace

DecodeResult readImageWithQt(const std::string& path, const char* format, Bitmap& bitmap) {
  return readWithQt(path, format, false, bitmap);
}

DecodeResult readBmp(const std::string& path, Bitmap& bitmap) {
  const BmpHeader header = peekHeader(path);
  if (header.tooShort) {
    bitmap.resize(0, 0);
    return DecodeResult::failure("BMP file shorter than its pixels");
  }
  return readWithQt(path, "bmp", header.rle, bitmap);
}

}  // namespace lumika
