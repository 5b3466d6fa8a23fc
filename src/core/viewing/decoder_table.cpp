#include "core/viewing/decoder_table.h"

#include <cstdio>

#include "core/library/lmk_path.h"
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

// JPEG: the own decoder, unless a plug-in claims ".jpg" for the view. Only the rows asked for
// when nobody follows the decode.
bool jpegFull(const FullDecodeCall& call, Bitmap& bitmap, DecodeResult& out) {
  if (call.extensions.pluginJpg()) return false;
  if (call.rows && call.rows->choice && !call.observer)
    out = decodeJpeg(call.path, bitmap, *call.rows);
  else
    out = decodeJpeg(call.path, bitmap, call.observer);
  return true;
}

// A thumbnail always comes from the own decoder, whatever a plug-in claims, at the smallest
// scale that still gives the target. The quarter size is known from the header alone, so the
// scale is chosen before any pixel is decoded: the same picture as decoding at a quarter first
// and again at the chosen scale, without the wasted decode.
bool jpegThumbnail(const ThumbnailDecodeCall& call, Bitmap& bitmap, ThumbnailDecode& out) {
  if (!startsWithJpegMarker(call.path)) {
    out.missingJpegStart = true;
    return false;
  }
  JpegScaling scaling;
  scaling.fastest = true;
  scaling.chooseDenominator = [&](int qw, int qh) {
    out.jpegDenominator = thumbnailJpegDenominator(qw, qh, call.targetWidth, call.targetHeight);
    return out.jpegDenominator;
  };
  out.result = decodeJpeg(call.path, bitmap, scaling);
  return true;
}

// TIFF: the own reader, then the plug-ins (decodeTiff), unless a plug-in claims ".tif".
bool tiffFull(const FullDecodeCall& call, Bitmap& bitmap, DecodeResult& out) {
  if (call.extensions.pluginTif()) return false;
  out = decodeTiff(call.path, call.extensions.plugins(), bitmap);
  return true;
}

bool tiffThumbnail(const ThumbnailDecodeCall& call, Bitmap& bitmap, ThumbnailDecode& out) {
  if (call.pluginTif) return false;
  out.result = decodeTiff(call.path, call.plugins, bitmap, TiffReading::kThumbnailStep);
  out.compressedTiff = out.result.error == kCompressedTiffError;
  return true;
}

// BMP and everything else: the plug-in-capable load, which reads ".bmp" with its own reader
// first.
bool toPluginsFull(const FullDecodeCall&, Bitmap&, DecodeResult&) { return false; }
bool toPluginsThumbnail(const ThumbnailDecodeCall&, Bitmap&, ThumbnailDecode&) { return false; }

constexpr DecoderRow kDecoders[] = {
    {PhotoFamily::kJpeg, jpegFull, jpegThumbnail},
    {PhotoFamily::kBmp, toPluginsFull, toPluginsThumbnail},
    {PhotoFamily::kTiff, tiffFull, tiffThumbnail},
    {PhotoFamily::kOther, toPluginsFull, toPluginsThumbnail},
};

}  // namespace

PhotoFamily photoFamily(const std::string& path) {
  const std::string ext = lowerExtension(path).substr(0, PhotoExtensions::kKeyLength);
  if (ext == ".jpg" || ext == ".jpe" || ext == ".jpeg") return PhotoFamily::kJpeg;
  if (ext == ".bmp") return PhotoFamily::kBmp;
  if (ext == ".tif" || ext == ".tiff") return PhotoFamily::kTiff;
  if (ext == ".lmk") return PhotoFamily::kLumika;
  return PhotoFamily::kOther;
}

const DecoderRow& decoderRow(PhotoFamily family) {
  for (const DecoderRow& row : kDecoders)
    if (row.family == family) return row;
  return kDecoders[3];
}

int thumbnailJpegDenominator(int quarterWidth, int quarterHeight, int targetWidth,
                             int targetHeight) {
  if (quarterWidth < targetWidth || quarterHeight < targetHeight) return 1;
  if (quarterWidth < 2 * targetWidth || quarterHeight < 2 * targetHeight) return 2;
  return 4;
}

}  // namespace lumika
