#include "core/viewing/sharpness.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "core/viewing/clipped_rect.h"

namespace lumika {

int SharpnessAmount(int level, int d) {
  int b;
  switch (level) {
    case 4:
      b = d * 2;
      break;
    case 6:
      b = d + d / 2;
      break;
    case 8:
      b = d;
      break;
    case 10:
      b = d - d / 3;
      break;
    case 16:
      b = d / 6;
      break;
    default:
      b = d / 3;
      break;
  }
  return b + 4;
}

namespace {

// The new value of pixel p (B, G, R bytes) given the largest neighbour channel values;
// false when no neighbour is brighter in any channel.
inline bool darken(const uint8_t* p, int maxB, int maxG, int maxR, int level, uint8_t* out) {
  const int d = std::max({maxB - p[0], maxG - p[1], maxR - p[2]});
  if (d <= 0) return false;
  const int b = SharpnessAmount(level, d);
  // Subtract b from all three; when that would go below 0, lower all three by the smallest
  // channel instead, keeping the differences between the channels.
  const int lowest = std::min({int(p[0]), int(p[1]), int(p[2])});
  const int by = std::min(b, lowest);
  out[0] = static_cast<uint8_t>(p[0] - by);
  out[1] = static_cast<uint8_t>(p[1] - by);
  out[2] = static_cast<uint8_t>(p[2] - by);
  return true;
}

// One row: `above` and `below` are null at the rectangle's edges; `cur` is the row's original
// bytes (not the target row, which is written); all pointers start at the rectangle's left.
void sharpenRow(const uint8_t* above, const uint8_t* cur, const uint8_t* below, uint8_t* out,
                int width, int level) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = cur + 3 * x;
    int mb = 0, mg = 0, mr = 0;
    const auto take = [&](const uint8_t* n) {
      mb = std::max(mb, int(n[0]));
      mg = std::max(mg, int(n[1]));
      mr = std::max(mr, int(n[2]));
    };
    if (above) take(above + 3 * x);
    if (x + 1 < width) take(p + 3);
    if (below) take(below + 3 * x);
    if (x > 0) take(p - 3);
    darken(p, mb, mg, mr, level, out + 3 * x);
  }
}

// Rows y0..y1-1 of rectangle r. The original rows just outside the band (when inside the
// rectangle) are passed as copies, because a neighbouring band may already be writing them.
void sharpenBand(Bitmap& target, const ClippedRect& r, int y0, int y1, const uint8_t* aboveBand,
                 const uint8_t* belowBand, int level) {
  const int width = r.x1 - r.x0;
  const size_t bytes = static_cast<size_t>(width) * 3;
  const size_t left = static_cast<size_t>(r.x0) * 3;
  // Only two rows are kept: the original of the row being written and of the row above it.
  std::vector<uint8_t> prev(bytes), cur(bytes);
  const uint8_t* above = aboveBand;
  for (int y = y0; y < y1; ++y) {
    uint8_t* row = target.row(y) + left;
    std::memcpy(cur.data(), row, bytes);
    const uint8_t* below = y + 1 < y1 ? target.row(y + 1) + left : belowBand;
    sharpenRow(above, cur.data(), below, row, width, level);
    std::swap(prev, cur);
    above = prev.data();
  }
}

}  // namespace

void ApplySharpnessInBands(Bitmap& target, int originX, int originY, int VW, int VH, int level,
                           int bands) {
  if (level < 1 || target.empty()) return;
  const ClippedRect r = clipToBitmap(target, originX, originY, VW, VH);
  if (r.empty()) return;
  const int height = r.y1 - r.y0;
  bands = std::clamp(bands, 1, height);
  const size_t bytes = static_cast<size_t>(r.x1 - r.x0) * 3;
  const size_t left = static_cast<size_t>(r.x0) * 3;

  // Band k covers rows starts[k]..starts[k+1]-1; the rows on both sides of every boundary
  // are copied before any band starts writing.
  std::vector<int> starts(bands + 1);
  for (int k = 0; k <= bands; ++k) starts[k] = r.y0 + static_cast<int>(1LL * height * k / bands);
  std::vector<std::vector<uint8_t>> edge(2 * bands);
  for (int k = 0; k < bands; ++k) {
    if (starts[k] > r.y0) {
      const uint8_t* src = target.row(starts[k] - 1) + left;
      edge[2 * k].assign(src, src + bytes);
    }
    if (starts[k + 1] < r.y1) {
      const uint8_t* src = target.row(starts[k + 1]) + left;
      edge[2 * k + 1].assign(src, src + bytes);
    }
  }
  const auto run = [&](int k) {
    sharpenBand(target, r, starts[k], starts[k + 1],
                edge[2 * k].empty() ? nullptr : edge[2 * k].data(),
                edge[2 * k + 1].empty() ? nullptr : edge[2 * k + 1].data(), level);
  };
  std::vector<std::thread> workers;
  workers.reserve(bands - 1);
  for (int k = 1; k < bands; ++k) workers.emplace_back(run, k);
  run(0);
  for (std::thread& w : workers) w.join();
}

void ApplySharpness(Bitmap& target, int originX, int originY, int VW, int VH, int level) {
  // A thread costs about as much as sharpening a few ten thousand pixels; small views and
  // thumbnails stay on this thread.
  const long long pixels = static_cast<long long>(std::max(VW, 0)) * std::max(VH, 0);
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int bands = pixels >= 200'000 ? std::clamp(cores, 1, 4) : 1;
  ApplySharpnessInBands(target, originX, originY, VW, VH, level, bands);
}

}  // namespace lumika
