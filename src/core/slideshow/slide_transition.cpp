#include "core/slideshow/slide_transition.h"

#include "core/slideshow/transition_effects.h"

namespace lumika {

TransitionChoice TransitionChoice::fromSettings(const AppSettings& s) {
  return {s.slideTransition, s.starSandSpeed, s.pageWipeDirection,
          s.pageWipeSpeed,   s.fadeMode,      s.fadeSpeed};
}

void TransitionWork::shrink() {
  oldPicture.release();
  oldPicture.resize(1, 1);
  std::vector<uint32_t>().swap(starOrder);
}

bool PlayTransition(const TransitionChoice& choice, Bitmap& screen, const Bitmap& frame,
                    TransitionWork& work, const TransitionRefresh& refresh,
                    std::mt19937& starShuffle) {
  TransitionCanvas canvas(screen, frame, refresh);
  if (canvas.width() == 0 || canvas.height() == 0) return true;
  switch (choice.effect) {
    case 1:
      return PlayStarSand(canvas, choice.starSpeed, work.starOrder, starShuffle);
    case 2:
      return PlayPageWipe(canvas, choice.wipeDirection, choice.wipeSpeed);
    case 3:
      return PlayFade(canvas, choice.fadeMode, choice.fadeSpeed, work.oldPicture);
    default:
      canvas.copyAll();
      return true;
  }
}

}  // namespace lumika
