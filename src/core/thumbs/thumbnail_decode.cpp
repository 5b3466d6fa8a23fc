/*
 * Decodes one photo for its thumbnail. A file the user may not read fails at once with an empty
 * bitmap. Otherwise the decoder-table row for the photo's family tries first, and the
 * plug-in-capable load gives the result when that row declines.
 */
#include "core/thumbs/thumbnail_decode.h"

#include "core/library/read_access.h"
#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/photo_decoder.h"

namespace lumika {

ThumbnailDecode decodeForThumbnail(const std::string& path, const ThumbnailDecodeOptions& options,
                                   Bitmap& bitmap) {
  ThumbnailDecode out;
  // Said plainly, rather than as whatever a decoder makes of a file it cannot open.
  if (readDenied(path)) {
    bitmap.resize(0, 0);
    out.result = DecodeResult::failure(photoReadDeniedText(path));
    return out;
  }
  ThumbnailDecodeCall call{path};
  if (options.magnification > 0) {
    // Example: magnification 1.5 asks the decoder for a 480x360 target.
    call.targetWidth = roundHalfUp(320 * options.magnification);
    call.targetHeight = roundHalfUp(240 * options.magnification);
  }
  call.pluginTif = options.pluginTif;
  call.plugins = options.plugins;
  // A true return means the family's decoder has filled bitmap and out itself.
  if (decoderRow(photoFamily(path)).thumbnail(call, bitmap, out)) return out;
  out.result = pluginCapableLoad(path, options.plugins, bitmap);
  return out;
}

}  // namespace lumika
