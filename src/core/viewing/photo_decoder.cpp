/*
 * Routes a photo file to a decoder: a stat check turns away anything but a regular file, the
 * decoder table's entry for the file's family gets the first chance, and the plug-in-capable load
 * takes what that entry declines. decodePhoto closes every decode with the observer's ended call.
 */
#include "core/viewing/photo_decoder.h"

#include <sys/stat.h>

#include "core/viewing/jpeg_decoder.h"
#include "core/viewing/spi_nkdib.h"

namespace lumika {

DecodeResult pluginCapableLoad(const std::string& path, const TSPIs* plugins, Bitmap& bitmap) {
  return TSPINkDIB(plugins, bitmap).LoadFromFile(path);
}

DecodeResult decodeTiff(const std::string& path, const TSPIs* plugins, Bitmap& bitmap,
                        TiffReading reading) {
  const DecodeResult own = readUncompressedTiff(path, bitmap, reading);
  // A plug-in is tried only when the own reader fails and plug-ins are loaded; a plug-in's failure
  // never replaces the own reader's message.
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
    // The bitmap is emptied, so a failed call leaves no earlier picture in it.
    bitmap.resize(0, 0);
    return DecodeResult::failure("no such file: " + path);
  }
  DecodeResult result;
  // When full returns false, the file goes on to the plug-in-capable load with the extensions'
  // plug-ins.
  if (decoderRow(photoFamily(path)).full({path, extensions, observer, rows}, bitmap, result))
    return result;
  return pluginCapableLoad(path, extensions.plugins(), bitmap);
}

}  // namespace

DecodeResult decodePhoto(const std::string& path, const PhotoExtensions& extensions, Bitmap& bitmap,
                         DecodeObserver* observer, RowRequest* rows) {
  DecodeResult result = decodeByFamily(path, extensions, bitmap, observer, rows);
  // ended is called once for every outcome, the stat failure included.
  if (observer) observer->ended(result.ok());
  return result;
}

}  // namespace lumika
