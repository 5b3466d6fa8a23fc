/*
 * Fills bitmaps from the caller's mt19937, so a fixed seed replays the same pictures.
 */
#include "support/random_bitmap.h"

namespace lumika {

Bitmap randomPhoto(int w, int h, std::mt19937& rng) {
  Bitmap b(w, h);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9);
  // pick is 0 one time in ten, giving a zero Rgb{}. Braced initialisation draws red, green and
  // blue in that order.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y,
                 pick(rng) == 0
                     ? Rgb{}
                     : Rgb{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                           static_cast<uint8_t>(byte(rng))});
  return b;
}

void scribble(Bitmap& b, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  // Runs over stride bytes per row rather than the pixel width, so row padding gets dirtied too.
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.stride(); ++x) b.row(y)[x] = static_cast<uint8_t>(byte(rng));
}

}  // namespace lumika
