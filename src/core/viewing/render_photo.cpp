#include "core/viewing/render_photo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/viewing/colour_pipeline.h"
#include "core/viewing/fit.h"
#include "core/viewing/tone_table.h"

namespace lumika {
namespace {

// Rotation codes other than 1, 2 and 255 show the photo as it is.
uint8_t knownRotation(uint8_t r) { return (r == 1 || r == 2 || r == 255) ? r : 0; }

// How one axis of the view meets the photo. A view axis (columns t or rows m) always maps to
// a single axis of the unrotated source: displayed X feeds the source's x for rotations 0 and
// 2 and its y for 1 and 255, read backwards for rotations 2 and 1; displayed Y likewise. So a
// box of samples is a set of source rows times a set of source columns, and the rotation
// becomes a choice of which view axis walks along the source rows.
struct AxisMap {
  int dim = 0;        // the length of the source axis it maps to (of the sampled photo)
  bool flip = false;  // the source coordinate runs backwards: dim - 1 - P
};

struct Axes {
  AxisMap viewX, viewY;
  bool xFeedsSourceRows = false;  // rotations 1 and 255
};

Axes axesFor(uint8_t rotation, int W, int H) {
  Axes a;
  a.viewX.dim = W;
  a.viewY.dim = H;
  switch (rotation) {
    case 1:
      a.viewX.flip = true;
      a.xFeedsSourceRows = true;
      break;
    case 2:
      a.viewX.flip = a.viewY.flip = true;
      break;
    case 255:
      a.viewY.flip = true;
      a.xFeedsSourceRows = true;
      break;
    default:
      break;
  }
  return a;
}

// The box samples along one axis for view positions 0..count-1: for each position, the list
// of source coordinates (clamped, with their repeats; dropped samples left out).
struct BoxAxis {
  std::vector<int> start;   // position k owns entries start[k] .. start[k+1]-1
  std::vector<int> coords;  // source coordinates, times `multiplier` (3 for columns: bytes)
};

void buildBoxAxis(BoxAxis& axis, int count, double scale, int crop, int n, const AxisMap& map,
                  bool halve, int multiplier) {
  axis.start.assign(static_cast<size_t>(count) + 1, 0);
  axis.coords.clear();
  axis.coords.reserve(static_cast<size_t>(count) * static_cast<size_t>(n + 1));
  for (int k = 0; k < count; ++k) {
    axis.start[k] = static_cast<int>(axis.coords.size());
    const int p0 = nearest(k * scale) + crop;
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

// A source row and how many of a box's samples fall on it.
struct WeightedRow {
  int row;
  int weight;
};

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

// Everything a core needs to produce a range of outer positions.
struct BoxJob {
  const Bitmap* source;
  const std::vector<int>* rowStart;
  const std::vector<WeightedRow>* rows;
  const BoxAxis* cols;  // coords are byte offsets from spanBegin
  int spanBegin;        // the bytes of a source row that any box reads
  int spanEnd;
  int innerCount;
  uint8_t* outBase;     // view buffer pixel of outer 0, inner 0
  ptrdiff_t outerStep;  // bytes between outer positions in the view buffer
  ptrdiff_t innerStep;
  bool colour;  // the colour pipeline runs (tone edits or an effect)
  const ToneTable* tones;
};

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

// Runs body(begin, end) over 0..count-1, on two cores when the job is big enough to pay for
// a thread.
template <class Body>
void splitOverCores(int count, double work, Body body) {
  constexpr double kWorthAThread = 400'000;
  if (count < 2 || work < kWorthAThread || std::thread::hardware_concurrency() < 2) {
    body(0, count);
    return;
  }
  const int half = count / 2;
  std::thread second;
  try {
    second = std::thread([&] { body(half, count); });
  } catch (const std::system_error&) {
    body(0, count);  // no thread to be had: one core does it all
    return;
  }
  body(0, half);
  second.join();
}

// The box filter of the high-quality path, planned from the photo's size: which source rows
// and columns every view pixel averages. It runs by ranges of outer positions (view rows, or
// view columns for a photo turned a quarter), in any order and on any thread.
struct BoxPlan {
  bool empty = true;  // nothing to sample: the view right of and below the margins is black
  int countX = 0, countY = 0;
  int leftMargin = 0, topMargin = 0;
  bool xFeedsSourceRows = false;
  bool outerFlipped = false;  // later outer positions read earlier source rows
  BoxAxis xs, ys;
  std::vector<int> rowStart;
  std::vector<WeightedRow> rows;
  std::optional<ToneTable> tones;
  BoxJob job{};
  int outerCount = 0;
  bool narrowColumn = false, narrowBox = false;
  double work = 0;
};

void planHighQuality(const Bitmap& source, const FitResult& fit, uint8_t rotation, int VW, int VH,
                     bool colour, const ColourParams& params, Bitmap& viewBuffer, BoxPlan& plan) {
  const int W = fit.displayedWidth, H = fit.displayedHeight;
  int n = fit.step - 1;
  double scale = fit.scale;
  int cropX = fit.cropX, cropY = fit.cropY, sampledW = W, sampledH = H;
  const bool doubled = fit.scale > 1 && fit.scale < 2;
  if (doubled) {
    sampledW = 2 * W;
    sampledH = 2 * H;
    scale = 2 * fit.scale;
    n = static_cast<int>(std::ceil(2 * fit.scale)) - 1;
    // The crop moves with the grid, so that both sides are cut alike.
    cropX = 2 * fit.cropX;
    cropY = 2 * fit.cropY;
  }
  // View pixels that land right of or below the view are discarded, so they are not sampled.
  plan.countX = VW - fit.leftMargin;
  plan.countY = VH - fit.topMargin;
  plan.leftMargin = fit.leftMargin;
  plan.topMargin = fit.topMargin;
  plan.empty = plan.countX <= 0 || plan.countY <= 0 || n < 0;
  if (plan.empty) return;
  const int countX = plan.countX, countY = plan.countY;
  const Axes axes = axesFor(rotation, sampledW, sampledH);
  plan.xFeedsSourceRows = axes.xFeedsSourceRows;
  plan.outerFlipped = axes.xFeedsSourceRows ? axes.viewX.flip : axes.viewY.flip;
  BoxAxis& xs = plan.xs;
  BoxAxis& ys = plan.ys;
  // Source columns are kept as byte offsets into a row.
  buildBoxAxis(xs, countX, scale, cropX, n, axes.viewX, doubled, axes.xFeedsSourceRows ? 1 : 3);
  buildBoxAxis(ys, countY, scale, cropY, n, axes.viewY, doubled, axes.xFeedsSourceRows ? 3 : 1);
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
  job.outBase = viewBuffer.row(fit.topMargin) + 3 * fit.leftMargin;
  const ptrdiff_t rowBytes = viewBuffer.stride();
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

// Outer positions begin..end-1.
void runHighQuality(const BoxPlan& plan, int begin, int end) {
  if (plan.narrowColumn)
    runBox<uint16_t, uint32_t>(plan.job, begin, end);
  else if (plan.narrowBox)
    runBox<uint32_t, uint32_t>(plan.job, begin, end);
  else
    runBox<uint64_t, uint64_t>(plan.job, begin, end);
}

void blankHighQuality(const BoxPlan& plan, int VH, Bitmap& viewBuffer) {
  for (int y = plan.topMargin; y < VH; ++y)
    std::memset(viewBuffer.row(y) + 3 * plan.leftMargin, 0,
                3 * static_cast<size_t>(std::max(plan.countX, 0)));
}

// One pixel of the fast path, BGR to BGR: as it is, or through the tone steps, black
// staying black.
inline void copyPixel(const uint8_t* p, uint8_t* out, bool tone, const ToneTable& tones) {
  if (!tone) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    return;
  }
  const Rgb c = (p[0] | p[1] | p[2]) == 0 ? Rgb{} : tones.apply(p[2], p[1], p[0]);
  out[0] = c.b;
  out[1] = c.g;
  out[2] = c.r;
}

// Nearest neighbour for a rotated photo: every view pixel reads one source pixel, or is
// black when its position falls outside the photo.
void renderFastRotated(const Bitmap& source, const FitResult& fit, uint8_t rotation, int VW, int VH,
                       bool tone, const ColourParams& params, Bitmap& viewBuffer) {
  const int countX = VW - fit.leftMargin, countY = VH - fit.topMargin;
  if (countX <= 0 || countY <= 0) return;
  const ToneTable tones = ToneTable::forToneSteps(params);
  const Axes axes = axesFor(rotation, fit.displayedWidth, fit.displayedHeight);
  auto table = [&](int count, int crop, const AxisMap& map) {
    std::vector<int> v(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      const int p = nearest(k * fit.scale) + crop;
      const int c = map.flip ? map.dim - 1 - p : p;
      v[k] = (c < 0 || c >= map.dim) ? -1 : c;
    }
    return v;
  };
  const std::vector<int> xs = table(countX, fit.cropX, axes.viewX);
  const std::vector<int> ys = table(countY, fit.cropY, axes.viewY);
  const std::vector<int>& rowOf = axes.xFeedsSourceRows ? xs : ys;
  const std::vector<int>& colOf = axes.xFeedsSourceRows ? ys : xs;
  const int outerCount = axes.xFeedsSourceRows ? countX : countY;
  const int innerCount = axes.xFeedsSourceRows ? countY : countX;
  uint8_t* base = viewBuffer.row(fit.topMargin) + 3 * fit.leftMargin;
  const ptrdiff_t rowBytes = viewBuffer.stride();
  const ptrdiff_t outerStep = axes.xFeedsSourceRows ? 3 : rowBytes;
  const ptrdiff_t innerStep = axes.xFeedsSourceRows ? rowBytes : 3;
  splitOverCores(outerCount, static_cast<double>(countX) * countY, [&](int begin, int end) {
    for (int o = begin; o < end; ++o) {
      uint8_t* out = base + o * outerStep;
      const uint8_t* src = rowOf[o] >= 0 ? source.row(rowOf[o]) : nullptr;
      for (int i = 0; i < innerCount; ++i, out += innerStep) {
        if (!src || colOf[i] < 0) {
          out[0] = out[1] = out[2] = 0;
          continue;
        }
        const uint8_t* p = src + 3 * colOf[i];
        copyPixel(p, out, tone, tones);
      }
    }
  });
}

// The plain stretch of an unrotated photo over the rectangle inside the margins: nearest
// neighbour, destination pixel d reads source pixel d * size div destination size. The crops
// are not applied.
void renderFastStretch(const Bitmap& source, const FitResult& fit, int VW, int VH, int originX,
                       int originY, bool tone, const ColourParams& params, Bitmap& target) {
  const int destW = VW - 2 * fit.leftMargin, destH = VH - 2 * fit.topMargin;
  if (destW <= 0 || destH <= 0 || source.empty()) return;
  const ToneTable tones = ToneTable::forToneSteps(params);
  std::vector<int> colOff(static_cast<size_t>(destW));
  for (int dx = 0; dx < destW; ++dx)
    colOff[dx] = 3 * static_cast<int>(static_cast<int64_t>(dx) * source.width() / destW);
  const int x0 = originX + fit.leftMargin, y0 = originY + fit.topMargin;
  splitOverCores(destH, static_cast<double>(destW) * destH, [&](int begin, int end) {
    for (int dy = begin; dy < end; ++dy) {
      const int sy = static_cast<int>(static_cast<int64_t>(dy) * source.height() / destH);
      const uint8_t* src = source.row(sy);
      uint8_t* out = target.row(y0 + dy) + 3 * x0;
      for (int dx = 0; dx < destW; ++dx, out += 3) {
        const uint8_t* p = src + colOff[dx];
        copyPixel(p, out, tone, tones);
      }
    }
  });
}

}  // namespace

struct StagedRender::Plan {
  const Bitmap* source = nullptr;
  Bitmap* target = nullptr;
  Bitmap* viewBuffer = nullptr;
  bool valid = false;  // the view fits the target and the view buffer could be had
  RenderOutput out;
  FitResult fit;
  uint8_t rotation = 0;
  int VW = 0, VH = 0, originX = 0, originY = 0;
  bool toneNeeded = false;
  ColourParams params;
  BoxPlan boxes;
  int bandCount = 0;  // outer positions of the box filter that can follow the decode
};

StagedRender::StagedRender(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer)
    : plan_(std::make_unique<Plan>()) {
  Plan& p = *plan_;
  p.source = &in.source;
  p.target = &target;
  p.viewBuffer = &viewBuffer;
  const int VW = in.viewWidth, VH = in.viewHeight;
  if (VW <= 0 || VH <= 0 || in.originX < 0 || in.originY < 0 || target.width() - VW < in.originX ||
      target.height() - VH < in.originY)
    return;
  const DisplayedPhoto& photo = in.photo;
  const uint8_t rotation = knownRotation(photo.rotation);
  const int effect = photo.effect != 0 ? photo.effect : in.globalEffect;
  const bool toneNeeded = photo.brightness != 0 || photo.contrast != 256;
  const bool highQuality = in.qualityMode == 0;
  const bool useViewBuffer = highQuality || rotation != 0;
  if (useViewBuffer && !viewBuffer.resize(VW, VH)) return;
  p.valid = true;
  p.rotation = rotation;
  p.VW = VW;
  p.VH = VH;
  p.originX = in.originX;
  p.originY = in.originY;
  p.toneNeeded = toneNeeded;

  p.fit = computeFit(in.source.width(), in.source.height(), rotation, VW, VH, in.wideMode);
  RenderOutput& out = p.out;
  out.fit = p.fit.info;
  out.magnification = p.fit.magnification;
  out.displayedWidth = p.fit.displayedWidth;
  out.displayedHeight = p.fit.displayedHeight;
  out.effect = effect;
  out.highQuality = highQuality;
  out.usedViewBuffer = useViewBuffer;
  p.params = ColourParams::forRender(effect, photo.brightness, photo.contrast);

  if (useViewBuffer) {
    // The left and top bars; the samplers give black for the right and bottom ones.
    viewBuffer.fillRect(0, 0, p.fit.leftMargin, VH, Rgb{});
    viewBuffer.fillRect(0, 0, VW, p.fit.topMargin, Rgb{});
  }
  if (highQuality) {
    planHighQuality(in.source, p.fit, rotation, VW, VH, toneNeeded || effect != 0, p.params,
                    viewBuffer, p.boxes);
    // A photo turned a quarter reads every source row for every view column.
    if (!p.boxes.empty && !p.boxes.xFeedsSourceRows) p.bandCount = p.boxes.outerCount;
  }
}

StagedRender::~StagedRender() = default;

int StagedRender::bandCount() const { return plan_->bandCount; }

int StagedRender::lastSourceRow(int band) const {
  const BoxPlan& b = plan_->boxes;
  const int o = b.outerFlipped ? b.outerCount - 1 - band : band;
  const int first = b.rowStart[o], end = b.rowStart[o + 1];
  return end > first ? b.rows[end - 1].row : -1;  // the rows are sorted
}

void StagedRender::renderBands(int begin, int end) {
  const BoxPlan& b = plan_->boxes;
  if (begin >= end) return;
  if (b.outerFlipped)
    runHighQuality(b, b.outerCount - end, b.outerCount - begin);
  else
    runHighQuality(b, begin, end);
}

RenderOutput StagedRender::finish(int done) {
  Plan& p = *plan_;
  if (!p.valid) return RenderOutput();
  const Bitmap& source = *p.source;
  Bitmap& target = *p.target;
  Bitmap& viewBuffer = *p.viewBuffer;
  const int VW = p.VW, VH = p.VH;
  if (p.out.highQuality) {
    const BoxPlan& b = p.boxes;
    if (b.empty) {
      blankHighQuality(b, VH, viewBuffer);
    } else {
      // The bands not rendered yet (all of them for a photo turned a quarter).
      done = std::clamp(done, 0, p.bandCount);
      int begin = done, end = b.outerCount;
      if (b.outerFlipped && p.bandCount > 0) {
        begin = 0;
        end = b.outerCount - done;
      }
      const double share = b.outerCount > 0 ? double(end - begin) / b.outerCount : 0;
      splitOverCores(end - begin, b.work * share,
                     [&](int from, int to) { runHighQuality(b, begin + from, begin + to); });
    }
  } else if (p.out.usedViewBuffer) {
    renderFastRotated(source, p.fit, p.rotation, VW, VH, p.toneNeeded, p.params, viewBuffer);
  }
  if (p.out.usedViewBuffer) {
    for (int y = 0; y < VH; ++y)
      std::memcpy(target.row(p.originY + y) + 3 * p.originX, viewBuffer.row(y),
                  3 * static_cast<size_t>(VW));
  } else {
    target.fillRect(p.originX, p.originY, VW, VH, Rgb{});
    renderFastStretch(source, p.fit, VW, VH, p.originX, p.originY, p.toneNeeded, p.params, target);
  }
  RenderOutput out = p.out;
  out.drawn = true;
  return out;
}

RenderOutput RenderPhoto(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer) {
  return StagedRender(in, target, viewBuffer).finish(0);
}

}  // namespace lumika
