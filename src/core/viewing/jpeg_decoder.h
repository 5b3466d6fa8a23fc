#pragma once
// Full-size, best-quality JPEG decoding with libjpeg-turbo straight into a 24-bit bitmap.
#include <functional>
#include <optional>
#include <string>

#include "core/viewing/bitmap.h"
#include "core/viewing/decode_observer.h"
#include "core/viewing/decode_result.h"
#include "core/viewing/row_request.h"

namespace lumika {

// Decodes the JPEG file at path into bitmap, reusing its memory. Baseline and progressive,
// colour and grayscale; CMYK and YCCK files (Adobe) are converted to RGB. A file that ends
// before its image data does, or whose image data is damaged, is an error as soon as the
// decoder meets the fault. A picture larger than Bitmap::kMaxPixels, or one that the file is
// far too small to hold (fewer bits of Huffman-coded data than it has blocks), is
// refused from the headers, before any pixel memory is taken. On failure the bitmap is left
// empty; memory taken for the failed file is given back, what the bitmap had before is kept
// for the next photo. A file whose image data is complete but that lacks its end marker
// decodes. An observer is told the size and the rows as they are finished (not the end: the
// caller tells it).
DecodeResult decodeJpeg(const std::string& path, Bitmap& bitmap,
                        DecodeObserver* observer = nullptr);

// decodeJpeg that fills only the rows rows.choice gives, and the last one; the other rows keep
// what the bitmap held. The whole image data is read all the same, so a damaged or short file
// fails just as with decodeJpeg, and the rows filled are decodeJpeg's to the byte. When some
// rows are left out, rows.rows lists the rows filled and rows.file holds the file open. CMYK
// files are decoded whole.
DecodeResult decodeJpeg(const std::string& path, Bitmap& bitmap, RowRequest& rows);

// decodeJpeg of a file open as fd, from its start (fd stays open).
DecodeResult decodeJpegFile(int fd, Bitmap& bitmap);

// How a reduced decode is done. chooseDenominator is called once the header is read, with the
// size the picture would have at one quarter of its size, and returns 1, 2 or 4 (the picture
// is decoded at 1/1, 1/2 or 1/4). fastest trades quality for speed: the fast integer DCT and
// no smoothing of the chroma upsampling.
struct JpegScaling {
  std::function<int(int quarterWidth, int quarterHeight)> chooseDenominator;
  bool fastest = false;
};

DecodeResult decodeJpeg(const std::string& path, Bitmap& bitmap, const JpegScaling& scaling);

// The size of the JPEG picture at path from its headers alone; nullopt when they cannot be
// read.
struct PictureSize {
  int width = 0, height = 0;
};
std::optional<PictureSize> jpegPictureSize(const std::string& path);

// The same for bytes in memory.
DecodeResult decodeJpegMemory(const unsigned char* data, size_t size, Bitmap& bitmap);

}  // namespace lumika
