#pragma once
// The three effects. Each draws from the canvas's screen picture to its new photo, pausing
// after every step, and returns false when the show was stopped during it (the whole new
// photo is on the screen then too).
#include <cstdint>
#include <random>
#include <vector>

#include "core/slideshow/transition_canvas.h"

namespace lumika {

// The new photo appears pixel by pixel in random order, in a number of refreshes set by the
// speed. `order` is the work list of pixels, `shuffle` the run's generator.
bool PlayStarSand(TransitionCanvas& canvas, int speedIndex, std::vector<uint32_t>& order,
                  std::mt19937& shuffle);

// The new photo slides in as strips from one edge.
bool PlayPageWipe(TransitionCanvas& canvas, int directionIndex, int speedIndex);

// The old picture fades to black and/or the new photo fades in; `oldPicture` keeps the old
// picture for the fade.
bool PlayFade(TransitionCanvas& canvas, int modeIndex, int speedIndex, Bitmap& oldPicture);

}  // namespace lumika
