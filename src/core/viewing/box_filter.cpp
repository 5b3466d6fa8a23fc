#include "core/viewing/box_filter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/viewing/fit_info.h"
#include "core/viewing/photo_axes.h"

namespace lumika {
namespace {

void buildBoxAxis(BoxAxis& axis, int count, int first, double scale, int crop, int n,
                  const AxisMap& map, bool halve, int multiplier) {
  axis.start.assign(static_cast<size_t>(count) + 1, 0);
  axis.coords.clear();
  axis.coords.reserve(static_cast<size_t>(count) * static_cast<size_t>(n + 1));
  for (int k = 0; k < count; ++k) {
    axis.start[k] = static_cast<int>(axis.coords.size());
    const int p0 = nearest((first + k) * scale) + crop;
    for (int i = 0; i <= n; ++i) {
      const int p = p0 + i;
      int c = map.flip ? map.dim - 1 - p : p;
      if (c < 0) {
        if (c < -n) continue;
        c = 0;
      } else if (c >= map.dim) {
        if (c > map.dim + n) continue;
        c = map.dim - 1;
      }
      if (halve) c /= 2;
      axis.coords.push_back(c * multiplier);
    }
  }
  axis.start[count] = static_cast<int>(axis.coords.size());
}

// The rows of each outer position, repeats folded into weights (the doubled grid and the
// clamped edges read the same row more than once).
void foldRows(const BoxAxis& axis, int count, std::vector<int>& start,
              std::vector<WeightedRow>& rows) {
  start.assign(static_cast<size_t>(count) + 1, 0);
  rows.clear();
  std::vector<int> list;
  for (int k = 0; k < count; ++k) {
    start[k] = static_cast<int>(rows.size());
    list.assign(axis.coords.begin() + axis.start[k], axis.coords.begin() + axis.start[k + 1]);
    std::sort(list.begin(), list.end());
    for (size_t i = 0; i < list.size();) {
      size_t j = i;
      while (j < list.size() && list[j] == list[i]) ++j;
      rows.push_back({list[i], static_cast<int>(j - i)});
      i = j;
    }
  }
  start[count] = static_cast<int>(rows.size());
}

// sums[x] += weight * src[x] over a row. Written as fixed blocks of 16 over unaliased
// pointers so that even the cautious vectoriser of -O2 turns it into vector code.
template <class RowAcc>
void addRow(RowAcc* __restrict sums, const uint8_t* __restrict src, int span, int weight) {
  int x = 0;
  if (weight == 1) {
    for (; x + 16 <= span; x += 16)
      for (int k = 0; k < 16; ++k) sums[x + k] += src[x + k];
    for (; x < span; ++x) sums[x] += src[x];
  } else {
    const RowAcc w = static_cast<RowAcc>(weight);
    for (; x + 16 <= span; x += 16)
      for (int k = 0; k < 16; ++k) sums[x + k] += static_cast<RowAcc>(w * src[x + k]);
    for (; x < span; ++x) sums[x] += static_cast<RowAcc>(w * src[x]);
  }
}

// One outer position at a time: its source rows are added up column by column into a row of
// sums (a loop the compiler turns into vector code), then each box takes its columns from
// that row. RowAcc holds a column of one box, Acc a whole box.
template <class RowAcc, class Acc>
void runBox(const BoxJob& job, int outerBegin, int outerEnd) {
  const int span = job.spanEnd - job.spanBegin;
  const int innerCount = job.innerCount;
  std::vector<RowAcc> rowSums(static_cast<size_t>(span));
  RowAcc* sums = rowSums.data();
  const int* colStart = job.cols->start.data();
  const int* colOff = job.cols->coords.data();
  for (int o = outerBegin; o < outerEnd; ++o) {
    std::fill(rowSums.begin(), rowSums.end(), RowAcc{0});
    uint64_t rowsKept = 0;
    for (int k = (*job.rowStart)[o]; k < (*job.rowStart)[o + 1]; ++k) {
      const WeightedRow wr = (*job.rows)[k];
      rowsKept += static_cast<uint64_t>(wr.weight);
      addRow(sums, job.source->row(wr.row) + job.spanBegin, span, wr.weight);
    }
    uint8_t* out = job.outBase + o * job.outerStep;
    for (int i = 0; i < innerCount; ++i, out += job.innerStep) {
      const uint64_t count = rowsKept * static_cast<uint64_t>(colStart[i + 1] - colStart[i]);
      if (count == 0) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      Acc sb = 0, sg = 0, sr = 0;
      for (int c = colStart[i], e = colStart[i + 1]; c < e; ++c) {
        const RowAcc* p = sums + colOff[c];
        sb += p[0];
        sg += p[1];
        sr += p[2];
      }
      if (job.colour) {
        // The colour pipeline: a box whose sums are all 0 stays black.
        if ((sr | sg | sb) == 0) {
          out[0] = out[1] = out[2] = 0;
          continue;
        }
        const Rgb c = job.tones->apply(static_cast<int>(sr / count), static_cast<int>(sg / count),
                                       static_cast<int>(sb / count));
        out[0] = c.b;
        out[1] = c.g;
        out[2] = c.r;
      } else {
        out[0] = static_cast<uint8_t>(sb / count);
        out[1] = static_cast<uint8_t>(sg / count);
        out[2] = static_cast<uint8_t>(sr / count);
      }
    }
  }
}

}  // namespace

void planBoxFilter(const Bitmap& source, const BoxLayout& layout, bool colour,
                   const ColourParams& params, Bitmap& output, BoxPlan& plan) {
  const int W = layout.displayedWidth, H = layout.displayedHeight;
  const uint8_t rotation = layout.rotation;
  int n = layout.step - 1;
  double scale = layout.scale;
  int cropX = layout.cropX, cropY = layout.cropY, sampledW = W, sampledH = H;
  const bool doubled = layout.scale > 1 && layout.scale < 2;
  if (doubled) {
    sampledW = 2 * W;
    sampledH = 2 * H;
    scale = 2 * layout.scale;
    n = static_cast<int>(std::ceil(2 * layout.scale)) - 1;
    // The crop moves with the grid, so that both sides are cut alike.
    cropX = 2 * layout.cropX;
    cropY = 2 * layout.cropY;
  }
  // Pixels that land right of or below the output are discarded, so they are not sampled.
  plan.countX = layout.outputWidth - layout.leftMargin;
  plan.countY = layout.outputHeight - layout.topMargin;
  plan.leftMargin = layout.leftMargin;
  plan.topMargin = layout.topMargin;
  plan.empty = plan.countX <= 0 || plan.countY <= 0 || n < 0;
  if (plan.empty) return;
  const int countX = plan.countX, countY = plan.countY;
  const Axes axes = axesFor(rotation, sampledW, sampledH);
  plan.xFeedsSourceRows = axes.xFeedsSourceRows;
  plan.outerFlipped = axes.xFeedsSourceRows ? axes.viewX.flip : axes.viewY.flip;
  BoxAxis& xs = plan.xs;
  BoxAxis& ys = plan.ys;
  // Source columns are kept as byte offsets into a row.
  buildBoxAxis(xs, countX, layout.firstX, scale, cropX, n, axes.viewX, doubled,
               axes.xFeedsSourceRows ? 1 : 3);
  buildBoxAxis(ys, countY, layout.firstY, scale, cropY, n, axes.viewY, doubled,
               axes.xFeedsSourceRows ? 3 : 1);
  const BoxAxis& rowAxis = axes.xFeedsSourceRows ? xs : ys;
  BoxAxis& colAxis = axes.xFeedsSourceRows ? ys : xs;
  plan.outerCount = axes.xFeedsSourceRows ? countX : countY;
  const int innerCount = axes.xFeedsSourceRows ? countY : countX;
  foldRows(rowAxis, plan.outerCount, plan.rowStart, plan.rows);

  // Only the source columns some box reads are summed.
  int spanBegin = INT_MAX, spanEnd = 0;
  for (int c : colAxis.coords) {
    spanBegin = std::min(spanBegin, c);
    spanEnd = std::max(spanEnd, c + 3);
  }
  if (spanEnd <= spanBegin) spanBegin = spanEnd = 0;
  for (int& c : colAxis.coords) c -= spanBegin;

  BoxJob& job = plan.job;
  job.source = &source;
  job.rowStart = &plan.rowStart;
  job.rows = &plan.rows;
  job.cols = &colAxis;
  job.spanBegin = spanBegin;
  job.spanEnd = spanEnd;
  job.innerCount = innerCount;
  job.outBase = output.row(layout.topMargin) + 3 * layout.leftMargin;
  const ptrdiff_t rowBytes = output.stride();
  job.outerStep = axes.xFeedsSourceRows ? 3 : rowBytes;
  job.innerStep = axes.xFeedsSourceRows ? rowBytes : 3;
  plan.tones.emplace(ToneTable::forPipeline(params));
  job.colour = colour;
  job.tones = &*plan.tones;

  const double side = n + 1.0;
  plan.work = static_cast<double>(countX) * countY * side * side;
  // The narrowest sums that a box of white cannot overflow.
  plan.narrowColumn = side * 255.0 <= 65535.0;
  plan.narrowBox = side * side * 255.0 <= 4294967295.0;
}

void runBoxFilter(const BoxPlan& plan, int begin, int end) {
  if (plan.narrowColumn)
    runBox<uint16_t, uint32_t>(plan.job, begin, end);
  else if (plan.narrowBox)
    runBox<uint32_t, uint32_t>(plan.job, begin, end);
  else
    runBox<uint64_t, uint64_t>(plan.job, begin, end);
}

void blankBoxFilter(const BoxPlan& plan, int outputHeight, Bitmap& output) {
  for (int y = plan.topMargin; y < outputHeight; ++y)
    std::memset(output.row(y) + 3 * plan.leftMargin, 0,
                3 * static_cast<size_t>(std::max(plan.countX, 0)));
}

}  // namespace lumika
