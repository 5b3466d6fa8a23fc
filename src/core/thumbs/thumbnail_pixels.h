#pragma once
// The small pixel steps every form of the thumbnail arithmetic is built from: the average of a
// box of samples, the mean of two pixels, the tone change when there is one, the black
// thumbnail and the copy of a zoomed photo's window into it.
#include <cstdint>

#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/bitmap.h"

namespace lumika {

// The average of `count` samples whose channels add up to r, g and b (integer division).
inline Rgb averageOf(int r, int g, int b, int count) {
  return {uint8_t(r / count), uint8_t(g / count), uint8_t(b / count)};
}

inline Rgb mean2(Rgb a, Rgb b) {
  return {uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2), uint8_t((a.b + b.b) / 2)};
}

inline Rgb toned(Rgb c, const ThumbnailTone& tone) {
  return tone.active() ? thumbnailTone(c, tone) : c;
}

// out becomes the black 80x60 thumbnail.
inline void clearThumb(Bitmap& out) {
  out.resize(kThumbWidth, kThumbHeight);
  out.fill({0, 0, 0});
}

// Copies the window of a zoomed photo, given pixel by pixel, into the black thumbnail.
template <typename Pixel>
void copyWindow(const ZoomWindow& zoom, Bitmap& out, Pixel pixel) {
  for (int v = 0; v < kThumbHeight; ++v) {
    const int Y = zoom.originY + v, ty = zoom.placeY + v;
    if (Y >= zoom.height || ty >= kThumbHeight) break;
    for (int j = 0; j < kThumbWidth; ++j) {
      const int X = zoom.originX + j, tx = zoom.placeX + j;
      if (X >= zoom.width || tx >= kThumbWidth) break;
      out.setPixel(tx, ty, pixel(X, Y));
    }
  }
}

}  // namespace lumika
