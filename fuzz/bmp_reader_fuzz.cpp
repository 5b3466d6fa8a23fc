// Feeds arbitrary bytes to the BMP reader as a file: it must never crash, reading twice must
// give the same picture (no pixel left as memory held it), and an uncompressed picture must be
// Qt's own decoding of the file, pixel for pixel, in 24 bits.
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "core/viewing/bmp_reader.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("bmp-fuzz");
  const std::string path = (scratch.path / "input.bmp").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Pictures of millions of pixels from a few RLE bytes would only exhaust the fuzzer's memory.
  const QString qpath = QString::fromStdString(path);
  const QSize claimed = QImageReader(qpath, "bmp").size();
  // (A top-down file reports a negative height.)
  if (int64_t{std::abs(claimed.width())} * std::abs(claimed.height()) > (1 << 22)) return 0;

  lumika::Bitmap got(2, 2);
  if (!lumika::readBmp(path, got).ok()) {
    if (!got.empty()) abort();
    return 0;
  }
  lumika::Bitmap again(got.width(), got.height());
  again.fill({0x5A, 0xA5, 0x3C});
  if (!lumika::readBmp(path, again).ok() || !again.samePixels(got)) abort();

  // RLE files are compared by the reading twice only: Qt alone leaves skipped pixels as they
  // were in memory.
  const bool rle = size >= 34 && data[0] == 'B' && data[1] == 'M' &&
                   (data[30] == 1 || data[30] == 2) && data[31] == 0 && data[32] == 0 &&
                   data[33] == 0;
  if (rle) return 0;
  // Palette pictures are compared after Qt's conversion to 32 bits: an index beyond the
  // palette reads differently through QImage::pixel.
  QImage reference = QImage(qpath, "bmp");
  if (reference.format() != QImage::Format_RGB32 && reference.format() != QImage::Format_ARGB32)
    reference = reference.convertToFormat(QImage::Format_RGB32);
  if (reference.isNull() || reference.width() != got.width() || reference.height() != got.height())
    abort();
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) {
      const QRgb p = reference.pixel(x, y);
      const lumika::Rgb c = got.pixel(x, y);
      if (c.r != qRed(p) || c.g != qGreen(p) || c.b != qBlue(p)) abort();
    }
  return 0;
}
