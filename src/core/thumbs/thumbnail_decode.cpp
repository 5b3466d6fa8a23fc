#include "core/thumbs/thumbnail_decode.h"

#include <cstdio>

#include "core/library/read_access.h"
#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/jpeg_decoder.h"
#include "core/viewing/photo_decoder.h"

namespace lumika {

namespace {

bool startsWithJpegMarker(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  unsigned char head[12] = {};
  const size_t n = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return n >= 2 && head[0] == 0xFF && head[1] == 0xD8;
}

}  // namespace

int thumbnailJpegDenominator(int quarterWidth, int quarterHeight, int targetWidth,
                             int targetHeight) {
  if (quarterWidth < targetWidth || quarterHeight < targetHeight) return 1;
  if (quarterWidth < 2 * targetWidth || quarterHeight < 2 * targetHeight) return 2;
  return 4;
}

ThumbnailDecode decodeForThumbnail(const std::string& path, const ThumbnailDecodeOptions& options,
                                   Bitmap& bitmap) {
  ThumbnailDecode out;
  // Said plainly, rather than as whatever a decoder makes of a file it cannot open.
  if (readDenied(path)) {
    bitmap.resize(0, 0);
    out.result = DecodeResult::failure(photoReadDeniedText(path));
    return out;
  }
  switch (photoFamily(path)) {
    case PhotoFamily::kJpeg: {
      // The own decoder always reads JPEG here, whatever a plug-in claims.
      if (!startsWithJpegMarker(path)) {
        out.missingJpegStart = true;
        break;
      }
      int targetWidth = 320, targetHeight = 240;
      if (options.magnification > 0) {
        targetWidth = roundHalfUp(320 * options.magnification);
        targetHeight = roundHalfUp(240 * options.magnification);
      }
      // The quarter size is known from the header alone, so the scale is chosen before any
      // pixel is decoded: the same picture as decoding at a quarter first and again at the
      // chosen scale, without the wasted decode.
      JpegScaling scaling;
      scaling.fastest = true;
      scaling.chooseDenominator = [&](int qw, int qh) {
        out.jpegDenominator = thumbnailJpegDenominator(qw, qh, targetWidth, targetHeight);
        return out.jpegDenominator;
      };
      out.result = decodeJpeg(path, bitmap, scaling);
      return out;
    }
    case PhotoFamily::kTiff:
      if (options.pluginTif) break;
      out.result = decodeTiff(path, options.plugins, bitmap, TiffReading::kThumbnailStep);
      out.compressedTiff = out.result.error == kCompressedTiffError;
      return out;
    default:
      break;
  }
  out.result = pluginCapableLoad(path, options.plugins, bitmap);
  return out;
}

}  // namespace lumika
