#pragma once
// The cache files of thumbnails: 24-bit BMP files of 80x60 pixels.
#include <string>

#include "core/viewing/bitmap.h"

namespace lumika {

// Writes bitmap as a 24-bit uncompressed bottom-up BMP file, replacing the file at once (a
// crash never leaves half a file). Returns false with the reason in *error.
bool writeCacheBmp(const std::string& path, const Bitmap& bitmap, std::string* error = nullptr);

enum class CacheRead { kRead, kMissing, kInvalid };

// Reads an 80x60 cache file into bitmap. A file that is no BMP, is cut short or holds another
// size is kInvalid, and the thumbnail is made again.
CacheRead readCacheBmp(const std::string& path, Bitmap& bitmap);

}  // namespace lumika
