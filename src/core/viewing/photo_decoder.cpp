#include "core/viewing/photo_decoder.h"

#include <sys/stat.h>

#include "core/library/lmk_path.h"
#include "core/viewing/jpeg_decoder.h"
#include "core/viewing/spi_nkdib.h"

namespace lumika {

PhotoFamily photoFamily(const std::string& path) {
  const std::string ext = lowerExtension(path).substr(0, PhotoExtensions::kKeyLength);
  if (ext == ".jpg" || ext == ".jpe" || ext == ".jpeg") return PhotoFamily::kJpeg;
  if (ext == ".bmp") return PhotoFamily::kBmp;
  if (ext == ".tif" || ext == ".tiff") return PhotoFamily::kTiff;
  if (ext == ".lmk") return PhotoFamily::kLumika;
  return PhotoFamily::kOther;
}

DecodeResult pluginCapableLoad(const std::string& path, const TSPIs* plugins, Bitmap& bitmap) {
  return TSPINkDIB(plugins, bitmap).LoadFromFile(path);
}

DecodeResult decodeTiff(const std::string& path, const TSPIs* plugins, Bitmap& bitmap,
                        TiffReading reading) {
  const DecodeResult own = readUncompressedTiff(path, bitmap, reading);
  if (own.ok() || !plugins) return own;
  if (pluginCapableLoad(path, plugins, bitmap).ok()) return DecodeResult::success();
  return own;
}

namespace {

DecodeResult decodeByFamily(const std::string& path, const PhotoExtensions& extensions,
                            Bitmap& bitmap, DecodeObserver* observer, RowRequest* rows) {
  // A fifo or a device under a photo's name would block or never end.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    bitmap.resize(0, 0);
    return DecodeResult::failure("no such file: " + path);
  }
  switch (photoFamily(path)) {
    case PhotoFamily::kJpeg:
      if (extensions.pluginJpg()) break;
      if (rows && rows->choice && !observer) return decodeJpeg(path, bitmap, *rows);
      return decodeJpeg(path, bitmap, observer);
      break;
    case PhotoFamily::kTiff:
      if (!extensions.pluginTif()) return decodeTiff(path, extensions.plugins(), bitmap);
      break;
    default:
      break;
  }
  return pluginCapableLoad(path, extensions.plugins(), bitmap);
}

}  // namespace

DecodeResult decodePhoto(const std::string& path, const PhotoExtensions& extensions, Bitmap& bitmap,
                         DecodeObserver* observer, RowRequest* rows) {
  DecodeResult result = decodeByFamily(path, extensions, bitmap, observer, rows);
  if (observer) observer->ended(result.ok());
  return result;
}

}  // namespace lumika
