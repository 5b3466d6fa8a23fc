#pragma once
// The plug-in-capable load of a picture file into a 24-bit bitmap.
#include <string>

#include "core/plugins/spis.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_result.h"

namespace lumika {

class TSPINkDIB {
 public:
  // plugins may be null: then only the plain BMP loader is tried.
  TSPINkDIB(const TSPIs* plugins, Bitmap& bitmap) : plugins_(plugins), bitmap_(bitmap) {}

  // Two loaders in turn: for a ".bmp" name (any case) the plain BMP loader first and the
  // plug-ins second, for any other name the plug-ins first. Fails with "Susie Plugins could not
  // decode" when neither reads the file. The bitmap's memory is reused.
  DecodeResult LoadFromFile(const std::string& path);

 private:
  bool loadThroughPlugins(const std::string& path);

  const TSPIs* plugins_;
  Bitmap& bitmap_;
};

}  // namespace lumika
