#pragma once
// Reading a photo file whole, through the decoder table (decoder_table.h).
#include <string>

#include "core/library/photo_extensions.h"
#include "core/viewing/decoder_table.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_observer.h"
#include "core/viewing/decode_result.h"
#include "core/viewing/row_request.h"
#include "core/viewing/tiff_reader.h"

namespace lumika {

// The plug-in-capable load (TSPINkDIB): for ".bmp" the BMP reader and then the plug-ins, for
// any other extension the plug-ins and then the BMP reader; fails when nothing can decode the
// file. plugins may be null (no plug-ins loaded).
DecodeResult pluginCapableLoad(const std::string& path, const TSPIs* plugins, Bitmap& bitmap);

// A TIFF through the own reader first (uncompressed files); when that cannot read it, through
// the plug-in-capable load, so that a plug-in reads compressed, tiled, CMYK or palette files.
// When neither reads it, the own reader's failure stands (kCompressedTiffError for a compressed
// file no plug-in takes).
DecodeResult decodeTiff(const std::string& path, const TSPIs* plugins, Bitmap& bitmap,
                        TiffReading reading = TiffReading::kEveryPixel);

// Decodes a photo file (not a Lumika-format file: resolve it to its source first) into bitmap:
// JPEG and TIFF through the built-in decoders unless a plug-in claims ".jpg" or ".tif" (a TIFF
// the own reader cannot read goes on to the plug-ins, see decodeTiff); everything else through
// pluginCapableLoad with the table's plug-ins. Only regular files are opened. An observer follows
// the decode (the built-in JPEG decoder reports its rows; every decode ends with ended). rows: the
// built-in JPEG decoder fills only the rows it asks for when there is no observer (see decodeJpeg);
// every other decoder fills every row.
DecodeResult decodePhoto(const std::string& path, const PhotoExtensions& extensions, Bitmap& bitmap,
                         DecodeObserver* observer = nullptr, RowRequest* rows = nullptr);

}  // namespace lumika
