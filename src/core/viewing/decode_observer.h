#pragma once
// Told how far the decode of a photo has come, so that work on the rows already decoded (the
// high-quality render, render_ahead.h) can start before the whole photo is in. Every call is
// made on the decoding thread, in this order: sized once the bitmap has the photo's size (not
// for every format), rowsFinal as rows are finished, ended once at the end.
#include "core/viewing/bitmap.h"

namespace lumika {

class DecodeObserver {
 public:
  virtual ~DecodeObserver() = default;
  // The bitmap has its final size; no row is final yet.
  virtual void sized(const Bitmap& bitmap) = 0;
  // Rows 0..rows-1 hold their final pixels and are not written again.
  virtual void rowsFinal(int rows) = 0;
  // The decode is over: ok = every row is final, else the bitmap is not to be used.
  virtual void ended(bool ok) = 0;
  // The decode failed and the decoder is about to give the bitmap's memory back: reading the
  // rows told final must stop before this returns. ended(false) follows.
  virtual void abandoned() {}
};

}  // namespace lumika
