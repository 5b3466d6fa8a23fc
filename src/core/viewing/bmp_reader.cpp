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

// An uncompressed BMP whose file is too short for the pixels its header claims: Qt would
// allocate the whole picture before finding out. Compressed (RLE) files can be tiny for a
// large picture and are left to Qt.
bool tooShortForItsPixels(const std::string& path) {
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly)) return false;
  uint8_t h[54];
  if (file.read(reinterpret_cast<char*>(h), sizeof h) != static_cast<qint64>(sizeof h)) return false;
  if (h[0] != 'B' || h[1] != 'M' || le32(h + 14) < 40) return false;
  const uint32_t compression = le32(h + 30);
  if (compression != 0 && compression != 3 && compression != 6) return false;  // RGB, bit fields
  const uint64_t width = le32(h + 18);
  const auto height = static_cast<int32_t>(le32(h + 22));
  const uint64_t bits = uint64_t{h[28]} | uint64_t{h[29]} << 8;
  if (width > 0x7FFFFFFF || height == INT32_MIN) return false;
  const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
  const uint64_t need = uint64_t{le32(h + 10)} + rowBytes * static_cast<uint64_t>(std::abs(height));
  return static_cast<uint64_t>(file.size()) < need;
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

}  // namespace

DecodeResult readImageWithQt(const std::string& path, const char* format, Bitmap& bitmap) {
  bitmap.resize(0, 0);
  QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)), QByteArray(format));
  reader.setAllocationLimit(kAllocationLimitMb);
  // The header's size comes first: an absurd one is refused before anything is decoded.
  const QSize size = reader.size();
  if (size.isValid() &&
      static_cast<int64_t>(size.width()) * size.height() > Bitmap::kMaxPixels) {
    return DecodeResult::failure("picture of " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height()) + " pixels is too large");
  }
  QImage image;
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

DecodeResult readBmp(const std::string& path, Bitmap& bitmap) {
  if (tooShortForItsPixels(path)) {
    bitmap.resize(0, 0);
    return DecodeResult::failure("BMP file shorter than its pixels");
  }
  return readImageWithQt(path, "bmp", bitmap);
}

}  // namespace lumika
