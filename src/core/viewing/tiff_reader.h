#pragma once
// The reader of uncompressed TIFF files: 8 bits per channel, chunky RGB, as digital cameras
// write them.
#include <string>

#include "core/library/exif_date.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_result.h"

namespace lumika {

// Reads the TIFF file at path into bitmap, reusing its memory.
//
// The reading is deliberately simple: "II" in bytes 0-1 means little-endian, anything else
// big-endian; the first directory is the one whose offset bytes 4-7 give (8 in camera files,
// often the end of the file in others); of its entries, in file order, only
// ImageWidth (256), ImageLength (257), Compression (259, anything but 1 fails) and
// StripOffsets (273) are used. A SHORT value is the first two bytes of the value field, any
// other type a 4-byte LONG. Each of the c strips holds height div c rows of R, G, B bytes
// (RowsPerStrip is not read); rows below c * (height div c) stay black.
//
// The picture is created, black, with the width and height known when the first StripOffsets
// entry is met (or after the last entry when there is none); size entries after that are
// ignored. Fails, leaving the bitmap empty, on any read past the end of the file, a zero or
// absurd size (more than Bitmap::kMaxPixels) and a StripOffsets entry with no strips. Every
// failure that the directory and the strips' places show is found before any pixel memory is
// taken; memory taken for a failed file is given back (Bitmap::emptyAfterFailure).
DecodeResult readUncompressedTiff(const std::string& path, Bitmap& bitmap);

// The failure text of a file whose Compression is not 1.
inline constexpr const char* kCompressedTiffError = "compressed TIFF";

// With a pixel step, for thumbnails: with k = max(1, min(width div 160, height div 80)), only
// every k-th row of each strip and every k-th pixel of such a row is read; each read pixel is
// repeated k times along the row and each read row k times downwards (never past the last
// column or row), so the picture keeps its full size.
enum class TiffReading { kEveryPixel, kThumbnailStep };

// The same over any byte source.
DecodeResult readUncompressedTiff(const ByteReader& reader, Bitmap& bitmap,
                                  TiffReading reading = TiffReading::kEveryPixel);
DecodeResult readUncompressedTiff(const std::string& path, Bitmap& bitmap, TiffReading reading);

}  // namespace lumika
