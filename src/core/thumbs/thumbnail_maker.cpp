/*
 * Makes one photo's 80x60 thumbnail from a request. PhotoSource resolves the path. A Lumika-format
 * file replaces the default rotation, zoom, tone and sharpness with its own and points at its
 * photo file. decodeForThumbnail fills the workspace bitmap, then the fit or the zoomed window and
 * a one-band sharpening produce the image. Each early return leaves status at kMissing unless it
 * sets another status.
 */
#include "core/thumbs/thumbnail_maker.h"

#include <sys/stat.h>

#include "core/base/posix_file.h"
#include "core/library/lmk_file.h"
#include "core/library/photo_source.h"
#include "core/thumbs/thumbnail_decode.h"
#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/sharpness.h"

namespace lumika {

namespace {

constexpr int kDefaultSharpness = 12;

}  // namespace

ThumbnailOutcome makeThumbnail(const ThumbnailRequest& request, ThumbnailWorkspace& workspace) {
  ThumbnailOutcome out;
  const PhotoSource source(request.path, request.tempDir);
  // badArchive is copied before the found check, so it is reported even when nothing is found.
  out.badArchive = source.badArchive();
  if (!source.found()) return out;
  out.fromArchive = source.fromArchive();
  std::string path = source.file();
  uint8_t rotation = request.rotation;
  int sharpness = kDefaultSharpness;
  bool zoomed = false;
  double magnification = 1;
  int cx = -1, cy = -1;
  ThumbnailTone tone;

  if (source.isLmk()) {
    const LmkRead lmk = readLmkFile(path, LmkUse::kThumbnail);
    if (!lmk.ok()) {
      out.status = ThumbnailStatus::kDecoderFailed;
      out.error = lmk.error;
      return out;
    }
    rotation = lmk.file->rotation;
    zoomed = lmk.file->zoomed;
    magnification = lmk.file->magnificationFactor;
    cx = lmk.file->zoomCentreX;
    cy = lmk.file->zoomCentreY;
    tone = {lmk.file->brightness, lmk.file->contrast};
    sharpness = thumbnailSharpness(*lmk.file, request.globalSharpness);
    path = source.photoFile();
    // The Lumika file was read but its photo file is gone: missing, not a decoder failure.
    if (!pathExists(path)) return out;
  }

  Bitmap& photo = workspace.decoded;
  ThumbnailDecodeOptions options;
  options.pluginTif = request.pluginTif;
  options.plugins = request.plugins;
  // A magnification of 0 tells the decoder there is no zoom, so it sets no enlarged target.
  options.magnification = zoomed ? magnification : 0;
  const ThumbnailDecode decode = decodeForThumbnail(path, options, photo);
  out.missingJpegStart = decode.missingJpegStart;
  out.jpegDenominator = decode.jpegDenominator;
  if (decode.compressedTiff) {
    out.status = ThumbnailStatus::kCompressedTiff;
    return out;
  }
  // A decode that reports success but leaves the bitmap empty still fails, and the error then
  // names the path.
  if (!decode.result.ok() || photo.empty()) {
    out.status = ThumbnailStatus::kDecoderFailed;
    out.error = decode.result.ok() ? "nothing decoded: " + path : decode.result.error;
    return out;
  }
  // The zoom centre is in pixels of the full-size photo; a reduced decode moves it along.
  if (zoomed && decode.jpegDenominator > 1) {
    // Example: denominator 4 moves a centre of 1000 to 250; -1 (the middle) and 0 stay as they
    // are.
    if (cx > 0) cx /= decode.jpegDenominator;
    if (cy > 0) cy /= decode.jpegDenominator;
  }

  // t and u are measured on the decoded, possibly reduced, bitmap; worthCaching relies on them.
  out.t = rotatedWidth(photo, rotation);
  out.u = rotatedHeight(photo, rotation);
  if (zoomed)
    zoomThumbnail(photo, rotation, magnification, cx, cy, tone, out.image);
  else
    fitThumbnail(photo, rotation, tone, out.image);
  // One band: the thumbnail is tiny, and the caller may already run on a worker.
  ApplySharpnessInBands(out.image, 0, 0, kThumbWidth, kThumbHeight, sharpness, 1);
  out.status = ThumbnailStatus::kMade;
  return out;
}

}  // namespace lumika
