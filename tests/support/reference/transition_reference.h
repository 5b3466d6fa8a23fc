#pragma once
// The slideshow transitions written out step by step with single pixels, the two work
// pictures used as the effects describe them (the star sand's positions kept as colours of the
// first): the yardstick the fast PlayTransition is measured against. The screen and the new
// photo are the same size here.
#include <random>

#include "core/slideshow/slide_transition.h"

namespace lumika {

bool PlayTransitionReference(const TransitionChoice& choice, Bitmap& screen, const Bitmap& frame,
                             Bitmap& w1, Bitmap& w2, const TransitionRefresh& refresh,
                             std::mt19937& starShuffle);

}  // namespace lumika
