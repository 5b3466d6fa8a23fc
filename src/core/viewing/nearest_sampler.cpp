/*
 * Nearest-neighbour sampling through the rotation's axis maps: each displayed position becomes one
 * source coordinate per axis, with positions outside the photo becoming -1, and sampleNearest
 * copies the pixel at each row and column pair or writes black. nearestRowsRead runs the same
 * mapping on whichever axis walks the source rows, so a caller can learn which rows a sample will
 * touch before it runs.
 */
#include "core/viewing/nearest_sampler.h"

#include <algorithm>

#include "core/viewing/photo_axes.h"
#include "core/viewing/split_over_cores.h"

namespace lumika {
namespace {

// One pixel, BGR to BGR: as it is, or through the tone steps, black staying black.
inline void copyPixel(const uint8_t* p, uint8_t* out, const ToneTable* tones) {
  if (!tones) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    return;
  }
  // Pure black skips the tone table so it stays black; the table takes red, green, blue while the
  // pixels are stored blue, green, red.
  const Rgb c = (p[0] | p[1] | p[2]) == 0 ? Rgb{} : tones->apply(p[2], p[1], p[0]);
  out[0] = c.b;
  out[1] = c.g;
  out[2] = c.r;
}

// Displayed positions to source coordinates along one axis; -1 outside the photo.
std::vector<int> sourceCoordinates(const std::vector<int>& positions, const AxisMap& map) {
  std::vector<int> v(positions.size());
  for (size_t k = 0; k < positions.size(); ++k) {
    const int p = positions[k];
    // Checked against the displayed length before mapping, because AxisMap::source does no check;
    // e.g. dim 100 with flip: 0 gives 99, 99 gives 0, and 100 or -3 give -1.
    const bool inside = p >= 0 && p < map.dim;
    v[k] = inside ? map.source(p) : -1;
  }
  return v;
}

// The axes of the photo shown with `rotation`, stored sourceWidth x sourceHeight.
Axes axesOfSource(int sourceWidth, int sourceHeight, uint8_t rotation) {
  // A quarter turn swaps the stored width and height; e.g. a 400 x 300 photo with rotation 1 is
  // displayed 300 x 400.
  const bool turned = rotation == 1 || rotation == 255;
  return axesFor(rotation, turned ? sourceHeight : sourceWidth,
                 turned ? sourceWidth : sourceHeight);
}

}  // namespace

std::vector<int> nearestRowsRead(int sourceWidth, int sourceHeight, uint8_t rotation,
                                 const std::vector<int>& xs, const std::vector<int>& ys) {
  if (xs.empty() || ys.empty()) return {};
  const Axes axes = axesOfSource(sourceWidth, sourceHeight, rotation);
  // Only the axis that feeds source rows matters here: for rotations 1 and 255 the displayed X
  // positions pick the rows.
  std::vector<int> rows = axes.xFeedsSourceRows ? sourceCoordinates(xs, axes.viewX)
                                                : sourceCoordinates(ys, axes.viewY);
  // Positions outside the photo read no row, so their -1 is dropped before sorting and removing
  // duplicates.
  std::erase(rows, -1);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void sampleNearest(const Bitmap& source, uint8_t rotation, const std::vector<int>& xs,
                   const std::vector<int>& ys, const ToneTable* tones, uint8_t* outBase,
                   ptrdiff_t outStride) {
  const int countX = static_cast<int>(xs.size()), countY = static_cast<int>(ys.size());
  if (countX == 0 || countY == 0) return;
  const Axes axes = axesOfSource(source.width(), source.height(), rotation);
  const std::vector<int> mappedX = sourceCoordinates(xs, axes.viewX);
  const std::vector<int> mappedY = sourceCoordinates(ys, axes.viewY);
  // The outer loop walks the source rows, so that a row is read while it is in the cache.
  const std::vector<int>& rowOf = axes.xFeedsSourceRows ? mappedX : mappedY;
  const std::vector<int>& colOf = axes.xFeedsSourceRows ? mappedY : mappedX;
  const int outerCount = axes.xFeedsSourceRows ? countX : countY;
  const int innerCount = axes.xFeedsSourceRows ? countY : countX;
  // When X walks the rows, a step of the outer index moves one output pixel right (3 bytes) and
  // the inner index moves down a row; otherwise the other way round.
  const ptrdiff_t outerStep = axes.xFeedsSourceRows ? 3 : outStride;
  const ptrdiff_t innerStep = axes.xFeedsSourceRows ? outStride : 3;
  // The work estimate is the output pixel count; each outer index writes its own row or column of
  // output, so the split parts never write the same pixels.
  splitOverCores(outerCount, static_cast<double>(countX) * countY, [&](int begin, int end) {
    for (int o = begin; o < end; ++o) {
      uint8_t* out = outBase + o * outerStep;
      // A row outside the photo makes its whole line of output black without touching the source.
      const uint8_t* src = rowOf[o] >= 0 ? source.row(rowOf[o]) : nullptr;
      for (int i = 0; i < innerCount; ++i, out += innerStep) {
        if (!src || colOf[i] < 0) {
          out[0] = out[1] = out[2] = 0;
          continue;
        }
        copyPixel(src + 3 * colOf[i], out, tones);
      }
    }
  });
}

}  // namespace lumika
