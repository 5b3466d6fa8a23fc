/*
 * Plays the page wipe, copying the new picture onto the screen strip by strip from one edge, with
 * a repainting pause after every strip.
 */
#include "core/slideshow/transition_effects.h"
#include "core/slideshow/transition_tables.h"

namespace lumika {

bool PlayPageWipe(TransitionCanvas& canvas, int directionIndex, int speedIndex) {
  const WipeDirection direction = WipeDirectionOf(directionIndex);
  const bool columns =
      direction == WipeDirection::FromLeft || direction == WipeDirection::FromRight;
  // Left and right wipes cross the width in column strips; top and bottom wipes cross the height
  // in row strips.
  const int extent = columns ? canvas.width() : canvas.height();
  const int width = WipeStripWidth(speedIndex);
  const int steps = WipeStepCount(extent, width);
  for (int k = 0; k < steps; ++k) {
    const Span strip = WipeStrip(direction, extent, width, k);
    if (columns)
      canvas.copyColumns(strip.begin, strip.end);
    else
      canvas.copyRows(strip.begin, strip.end);
    // A stop reported by the pause ends the wipe at once with false.
    if (!canvas.pause(TransitionPump::RepaintAndProcess)) return false;
  }
  return true;
}

}  // namespace lumika
