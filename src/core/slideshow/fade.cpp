#include <cstring>

#include "core/slideshow/fade_rows.h"
#include "core/slideshow/transition_effects.h"
#include "core/slideshow/transition_tables.h"
#include "core/viewing/split_over_cores.h"

namespace lumika {
namespace {

// Runs rowStep(y) over every row of the canvas, on both cores for a large picture.
template <class RowStep>
void EveryRow(const TransitionCanvas& canvas, RowStep rowStep) {
  splitOverCores(canvas.height(), 3.0 * canvas.width() * canvas.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) rowStep(y);
  });
}

}  // namespace

// Each step writes straight onto the screen picture: what the screen shows after every step
// is the darkened or mixed picture, and no third full-size picture is needed for it.
bool PlayFade(TransitionCanvas& canvas, int modeIndex, int speedIndex, Bitmap& oldPicture) {
  const FadeMode mode = FadeModeOf(modeIndex);
  const int steps = FadeStepCount(speedIndex);
  const int delta = 256 / steps;
  const int w = canvas.width(), h = canvas.height();
  const size_t bytes = 3 * static_cast<size_t>(w);
  Bitmap& screen = canvas.screen();
  const Bitmap& frame = canvas.frame();

  if (mode != FadeMode::InOnly) {
    if (!oldPicture.resize(w, h)) {
      canvas.copyAll();  // no room to keep the old picture: the photo is shown at once
      return true;
    }
    for (int y = 0; y < h; ++y) std::memcpy(oldPicture.row(y), screen.row(y), bytes);
    if (!canvas.pause(TransitionPump::ProcessOnly)) return false;
    if (mode != FadeMode::OutAndIn) {
      for (int s = 1; s <= steps; ++s) {
        EveryRow(canvas,
                 [&](int y) { DarkenRow(screen.row(y), oldPicture.row(y), bytes, delta * s); });
        if (!canvas.pause(TransitionPump::RepaintAndProcess)) return false;
      }
    }
  }
  if (mode == FadeMode::OutOnly) {
    canvas.copyAll();
    return true;
  }
  for (int s = 0; s <= steps; ++s) {
    const int dNew = delta * (steps - s), dOld = delta * (s + 1);
    if (mode == FadeMode::OutAndIn)
      EveryRow(canvas, [&](int y) {
        CrossFadeRow(screen.row(y), frame.row(y), dNew, oldPicture.row(y), dOld, bytes);
      });
    else
      EveryRow(canvas, [&](int y) { DarkenRow(screen.row(y), frame.row(y), bytes, dNew); });
    if (!canvas.pause(TransitionPump::RepaintAndProcess)) return false;
  }
  return true;
}

}  // namespace lumika
