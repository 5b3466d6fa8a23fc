#pragma once
// The reader of uncompressed TIFF files: RGB (or grey) pixels of 8 or 16 bits per sample, in
// strips of any height, one strip set for all samples or one per sample, as digital cameras,
// scanners and image tools write them.
#include <string>

#include "core/library/exif_date.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_result.h"

namespace lumika {

// Reads the TIFF file at path into bitmap, reusing its memory.
//
// "II" in bytes 0-1 means little-endian, anything else big-endian; the first directory is the
// one whose offset bytes 4-7 give (8 in camera files, often the end of the file in others). Of
// its entries (the first of each tag counts) ImageWidth (256), ImageLength (257),
// BitsPerSample (258: 8 or 16, the upper 8 bits of a 16-bit sample are kept), Compression (259:
// anything but 1 fails), PhotometricInterpretation (262: RGB, or grey with white or black as
// zero), StripOffsets (273), SamplesPerPixel (277: samples after the colour ones are left out),
// RowsPerStrip (278) and PlanarConfiguration (284: 1 chunky, 2 one strip set per sample) are
// used; what a camera leaves out is RGB, three samples of 8 bits, chunky. Values are BYTE,
// SHORT or else 4-byte LONG, in the value field when they fit there, else in the array it
// points to.
//
// Strip s holds RowsPerStrip rows (the last one what is left). Without RowsPerStrip each of the
// c strips holds height div c rows and the rows below c * (height div c) stay black. Without
// StripOffsets the picture is black.
//
// Fails, leaving the bitmap empty, on any read past the end of the file, a zero or absurd size
// (more than Bitmap::kMaxPixels), a StripOffsets entry with no strips or with fewer than
// RowsPerStrip asks for, and a colour format or sample size other than the above: never a
// picture of misread bytes. Every failure that the directory and the strips' places show is
// found before any pixel memory is taken; memory taken for a failed file is given back
// (Bitmap::emptyAfterFailure).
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
