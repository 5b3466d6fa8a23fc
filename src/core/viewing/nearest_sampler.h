#pragma once
// Nearest-neighbour sampling of the turned photo, the fast renderers' only resampling: every
// output pixel reads one source pixel, or is black where its position lies outside the photo.
// Both the plain stretch of an unturned photo and the sampling of a turned one are this with
// different position tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/viewing/bitmap.h"
#include "core/viewing/tone_table.h"

namespace lumika {

// Output pixel (i, j), i < xs.size() and j < ys.size(), becomes the pixel of the photo shown
// with `rotation` (a known code) at displayed position (xs[i], ys[j]), through the tone steps
// when `tones` is given (black staying black). Positions outside the displayed photo, negative
// ones included, give black. Output pixel (0, 0) is at outBase; rows are outStride bytes
// apart. Runs on both cores when the picture is big enough.
void sampleNearest(const Bitmap& source, uint8_t rotation, const std::vector<int>& xs,
                   const std::vector<int>& ys, const ToneTable* tones, uint8_t* outBase,
                   ptrdiff_t outStride);

// The source rows that sampleNearest with these arguments reads, ascending, each once.
std::vector<int> nearestRowsRead(int sourceWidth, int sourceHeight, uint8_t rotation,
                                 const std::vector<int>& xs, const std::vector<int>& ys);

}  // namespace lumika
