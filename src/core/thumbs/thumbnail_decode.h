#pragma once
// Decoding a photo for its thumbnail, no larger than the 80x60 result needs, through the
// decoder table: JPEG at a quarter or half of its size with the fastest settings, uncompressed
// TIFF with a pixel step (a TIFF the own reader cannot read through the plug-ins), everything
// else through the plug-in-capable load.
#include <string>

#include "core/plugins/spis.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_result.h"
#include "core/viewing/decoder_table.h"

namespace lumika {

struct ThumbnailDecodeOptions {
  bool pluginTif = false;    // a plug-in claims ".tif": TIFF goes to the plug-in-capable load
  double magnification = 0;  // > 0 when the thumbnail is zoomed
  const TSPIs* plugins = nullptr;  // the loaded plug-ins (null: none)
};

// Decodes the photo at path (a regular file, not a Lumika-format file) into bitmap by its
// family. A JPEG whose start marker is missing goes to the plug-in-capable load. A file the
// user may not read fails with photoReadDeniedText.
ThumbnailDecode decodeForThumbnail(const std::string& path, const ThumbnailDecodeOptions& options,
                                   Bitmap& bitmap);

}  // namespace lumika
