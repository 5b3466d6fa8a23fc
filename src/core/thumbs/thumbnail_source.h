#pragma once
// Where the strips get their pictures from: the 80x60 thumbnail of a list entry, made (or read
// from the cache) on demand the first time a slot shows it.
#include "core/viewing/bitmap.h"

namespace lumika {

class ThumbnailSource {
 public:
  virtual ~ThumbnailSource() = default;
  // The thumbnail of entry index (1..count of the photo list); loads it when the entry's
  // thumbReady flag is clear. A photo that cannot be read gives a black picture.
  virtual const Bitmap& thumbnail(int index) = 0;
};

}  // namespace lumika
