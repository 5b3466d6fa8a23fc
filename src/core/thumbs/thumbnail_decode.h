#pragma once
// Decoding a photo for its thumbnail, no larger than the 80x60 result needs: JPEG at a
// quarter or half of its size with the fastest settings, uncompressed TIFF with a pixel step (a
// TIFF the own reader cannot read through the plug-ins), everything else through the
// plug-in-capable load.
#include <string>

#include "core/plugins/spis.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_result.h"

namespace lumika {

// The JPEG scale (denominator 1, 2 or 4) for a picture that measures quarterWidth x
// quarterHeight at a quarter of its size, when the thumbnail needs targetWidth x targetHeight
// (320 x 240, times the magnification when zoomed).
int thumbnailJpegDenominator(int quarterWidth, int quarterHeight, int targetWidth,
                             int targetHeight);

struct ThumbnailDecodeOptions {
  bool pluginTif = false;    // a plug-in claims ".tif": TIFF goes to the plug-in-capable load
  double magnification = 0;  // > 0 when the thumbnail is zoomed
  const TSPIs* plugins = nullptr;  // the loaded plug-ins (null: none)
};

struct ThumbnailDecode {
  DecodeResult result;
  int jpegDenominator = 0;        // the scale a JPEG was decoded at (0: not decoded as JPEG)
  bool missingJpegStart = false;  // a JPEG name whose bytes 0-1 are not FF D8
  bool compressedTiff = false;    // a compressed TIFF that no plug-in reads either
};

// Decodes the photo at path (a regular file, not a Lumika-format file) into bitmap by its
// family. A JPEG whose start marker is missing goes to the plug-in-capable load. A file the
// user may not read fails with photoReadDeniedText.
ThumbnailDecode decodeForThumbnail(const std::string& path, const ThumbnailDecodeOptions& options,
                                   Bitmap& bitmap);

}  // namespace lumika
