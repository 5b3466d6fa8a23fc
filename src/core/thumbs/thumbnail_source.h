#pragma once
// Where the strips get their pictures from: the 80x60 thumbnail of a list entry, made (or read
// from the cache) on demand the first time a slot shows it (possibly on
// worker threads).
#include "core/viewing/bitmap.h"

namespace lumika {

class ThumbnailSource {
 public:
  virtual ~ThumbnailSource() = default;
  // The thumbnail of entry index (1..count of the photo list); loads it when the entry's
  // thumbReady flag is clear. A photo that cannot be read gives a black picture.
  // An empty picture means the thumbnail is still being made: the slot stays grey until it
  // comes, and the strips are told through paintEntry.
  virtual const Bitmap& thumbnail(int index) = 0;
  // The strips are about to ask again for everything they show, in the order they paint;
  // thumbnails asked for before and no longer wanted may be dropped.
  virtual void beginRequests() {}
};

}  // namespace lumika
