#pragma once
// Which decoder reads a photo file, by the family of its extension.
#include <string>

#include "core/library/photo_extensions.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_observer.h"
#include "core/viewing/decode_result.h"

namespace lumika {

enum class PhotoFamily { kJpeg, kBmp, kTiff, kLumika, kOther };

// The family of a path by the first 5 characters of its lower-cased extension: ".jpg",
// ".jpe", ".jpeg" JPEG; ".bmp" BMP; ".tif", ".tiff" TIFF; ".lmk" Lumika-format; anything
// else other (plug-in formats).
PhotoFamily photoFamily(const std::string& path);

// The load that plug-ins will extend: for ".bmp" the BMP reader, for any other extension
// whatever format Qt recognises in the file; fails when nothing can decode it.
DecodeResult pluginCapableLoad(const std::string& path, Bitmap& bitmap);

// Decodes a photo file (not a Lumika-format file: resolve it to its source first) into bitmap:
// JPEG and uncompressed TIFF through the built-in decoders unless a plug-in claims ".jpg" or
// ".tif"; everything else through pluginCapableLoad. Only regular files are opened. An
// observer follows the decode (the built-in JPEG decoder reports its rows; every decode ends
// with ended).
DecodeResult decodePhoto(const std::string& path, const PhotoExtensions& extensions, Bitmap& bitmap,
                         DecodeObserver* observer = nullptr);

}  // namespace lumika
