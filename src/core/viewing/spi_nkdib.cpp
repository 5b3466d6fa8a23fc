/*
 * Loads a picture file into the shared bitmap by trying the plain BMP reader and the plug-ins in
 * an order chosen by the file's extension, and empties the bitmap when neither succeeds.
 */
#include "core/viewing/spi_nkdib.h"

#include "core/plugins/spi_errors.h"
#include "core/viewing/bmp_reader.h"
#include "core/viewing/dib_to_bitmap.h"

namespace lumika {

namespace {

bool hasBmpExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot inside a folder name, as in "a.b/photo", is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext == ".bmp";
}

}  // namespace

bool TSPINkDIB::loadThroughPlugins(const std::string& path) {
  if (!plugins_) return false;
  try {
    const SpiPicture picture = plugins_->LoadPicture(path);
    return dibToBitmap(picture.layout, bitmap_);
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

DecodeResult TSPINkDIB::LoadFromFile(const std::string& path) {
  const size_t capacityBefore = bitmap_.capacity();
  const bool bmpFirst = hasBmpExtension(path);
  if (bmpFirst && readBmp(path, bitmap_).ok()) return DecodeResult::success();
  if (loadThroughPlugins(path)) return DecodeResult::success();
  if (!bmpFirst && readBmp(path, bitmap_).ok()) return DecodeResult::success();
  // Passes the capacity the bitmap had before any loader ran, not the capacity after a failed
  // attempt.
  bitmap_.emptyAfterFailure(capacityBefore);
  return DecodeResult::failure(EInvalidGraphic().what());
}

}  // namespace lumika
