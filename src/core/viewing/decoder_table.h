#pragma once
// The decoders of the program, one row per family of photo file: how a photo of the family is
// decoded whole (for the view, the slideshow, the full screen and the save, which all read
// through decodePhoto) and how it is decoded for its thumbnail (decodeForThumbnail). A row that
// does not take a file gives it to the plug-in-capable load: the bundled plug-ins and the
// user's own, each in a process of its own when it is not bundled. A new built-in format is a
// new row here.
#include <string>

#include "core/library/photo_extensions.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_observer.h"
#include "core/viewing/decode_result.h"
#include "core/viewing/row_request.h"

namespace lumika {

class TSPIs;

enum class PhotoFamily { kJpeg, kBmp, kTiff, kLumika, kOther };

// The family of a path by the first 5 characters of its lower-cased extension: ".jpg",
// ".jpe", ".jpeg" JPEG; ".bmp" BMP; ".tif", ".tiff" TIFF; ".lmk" Lumika-format; anything
// else other (plug-in formats).
PhotoFamily photoFamily(const std::string& path);

// A whole decode: the plug-ins of the extension table, and what the caller follows.
struct FullDecodeCall {
  const std::string& path;
  const PhotoExtensions& extensions;
  DecodeObserver* observer = nullptr;
  RowRequest* rows = nullptr;
};

// A decode for a thumbnail of targetWidth x targetHeight or more.
struct ThumbnailDecodeCall {
  const std::string& path;
  int targetWidth = 320, targetHeight = 240;
  bool pluginTif = false;          // a plug-in claims ".tif": TIFF goes to the plug-ins
  const TSPIs* plugins = nullptr;  // the loaded plug-ins (null: none)
};

struct ThumbnailDecode {
  DecodeResult result;
  int jpegDenominator = 0;        // the scale a JPEG was decoded at (0: not decoded as JPEG)
  bool missingJpegStart = false;  // a JPEG name whose bytes 0-1 are not FF D8
  bool compressedTiff = false;    // a compressed TIFF that no plug-in reads either
};

struct DecoderRow {
  PhotoFamily family;
  // Each decodes into bitmap and returns true, or returns false to give the file to the
  // plug-in-capable load (a thumbnail decode may note in out why).
  bool (*full)(const FullDecodeCall& call, Bitmap& bitmap, DecodeResult& out);
  bool (*thumbnail)(const ThumbnailDecodeCall& call, Bitmap& bitmap, ThumbnailDecode& out);
};

// The row of a family (the other row for kOther and kLumika).
const DecoderRow& decoderRow(PhotoFamily family);

// The JPEG scale (denominator 1, 2 or 4) for a picture that measures quarterWidth x
// quarterHeight at a quarter of its size, when the thumbnail needs targetWidth x targetHeight
// (320 x 240, times the magnification when zoomed).
int thumbnailJpegDenominator(int quarterWidth, int quarterHeight, int targetWidth,
                             int targetHeight);

}  // namespace lumika
