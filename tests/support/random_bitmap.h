#pragma once
// Pictures of random pixels for the tests that compare a fast renderer with its plain form.
#include <random>

#include "core/viewing/bitmap.h"

namespace lumika {

// Random colours with about one pure black pixel in ten (black stays black in the colour
// steps, so it takes its own branch).
Bitmap randomPhoto(int w, int h, std::mt19937& rng);

// Random bytes over every row, padding included: a working picture left dirty by earlier use.
void scribble(Bitmap& b, std::mt19937& rng);

}  // namespace lumika
