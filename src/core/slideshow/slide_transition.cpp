/*
 * Copies the transition settings into a TransitionChoice and shrinks the work pictures. The
 * transition itself copies the area shared by screen and frame, then makes one repainting refresh
 * whose result it returns.
 */
#include "core/slideshow/slide_transition.h"

#include <algorithm>
#include <cstring>

namespace lumika {

TransitionChoice TransitionChoice::fromSettings(const AppSettings& s) {
  return {s.slideTransition, s.starSandSpeed, s.pageWipeDirection,
          s.pageWipeSpeed,   s.fadeMode,      s.fadeSpeed};
}

void TransitionWork::shrink() {
  w1.resize(1, 1);
  w2.resize(1, 1);
  // Swapping with an empty vector releases the capacity, which clear would keep.
  std::vector<uint32_t>().swap(starOrder);
}

bool PlayTransition(const TransitionChoice& choice, Bitmap& screen, const Bitmap& frame,
                    TransitionWork& work, const TransitionRefresh& refresh,
                    std::mt19937& starShuffle) {
  // A 800-wide screen and a 640-wide frame copy 640 pixels per row.
  const int w = std::min(screen.width(), frame.width());
  const int h = std::min(screen.height(), frame.height());
  for (int y = 0; y < h; ++y) std::memcpy(screen.row(y), frame.row(y), 3 * size_t(w));
  return refresh(TransitionPump::RepaintAndProcess);
}

}  // namespace lumika
