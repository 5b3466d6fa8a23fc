#include "core/viewing/photo_enlargement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/viewing/photo_axes.h"
#include "core/viewing/split_over_cores.h"

namespace lumika {
namespace {

// Pixels of a picture held for one band: rows first..first+count-1, columns from `base`,
// `bytes` apart.
struct Band {
  std::vector<uint8_t> data;
  int first = 0;
  int base = 0;
  size_t bytes = 0;

  void hold(int firstRow, int count, int firstColumn, int columns) {
    first = firstRow;
    base = firstColumn;
    bytes = 3 * static_cast<size_t>(columns);
    const size_t need = static_cast<size_t>(count) * bytes;
    if (data.size() < need) data.resize(need);
  }
  uint8_t* row(int y) { return data.data() + static_cast<size_t>(y - first) * bytes; }
};

// A row of a picture as a doubling reads it: the pixel of column c is at p + 3 * (c - base).
struct RowView {
  const uint8_t* p;
  int base;
  const uint8_t* at(int c) const { return p + 3 * static_cast<ptrdiff_t>(c - base); }
};

// The columns a doubling makes and reads: it makes columns 2 * from .. 2 * to + 1 of the next
// picture from columns from - 1 .. to + 1 (held inside 0..width-1) of the picture before.
struct Span {
  int from = 0, to = -1;          // the pixels doubled
  int readFrom = 0, readTo = -1;  // the pixels read
  int made() const { return 2 * (to - from + 1); }
};

// The span that makes at least columns a..b of a doubling of a picture `width` wide.
Span spanFor(int a, int b, int width) {
  Span s;
  s.from = a / 2;
  s.to = b / 2;
  s.readFrom = std::max(s.from - 1, 0);
  s.readTo = std::min(s.to + 1, width - 1);
  return s;
}

// Rows y0..y1, columns x0..x1 of the turned photo (W pixels wide) into band.
void fetchDisplayedRows(const Bitmap& source, const Axes& axes, int y0, int y1, int x0, int x1,
                        Band& band) {
  band.hold(y0, y1 - y0 + 1, x0, x1 - x0 + 1);
  if (!axes.xFeedsSourceRows) {
    // A half turn: each displayed row is a source row read backwards.
    for (int y = y0; y <= y1; ++y) {
      const uint8_t* src = source.row(axes.viewY.source(y));
      uint8_t* out = band.row(y);
      for (int x = x0; x <= x1; ++x, out += 3)
        std::memcpy(out, src + 3 * static_cast<size_t>(axes.viewX.source(x)), 3);
    }
    return;
  }
  // A quarter turn: displayed X walks the source rows and displayed Y the source columns, so
  // each source row gives a short run of every displayed row of the band.
  for (int x = x0; x <= x1; ++x) {
    const uint8_t* src = source.row(axes.viewX.source(x));
    for (int y = y0; y <= y1; ++y)
      std::memcpy(band.row(y) + 3 * static_cast<size_t>(x - x0),
                  src + 3 * static_cast<size_t>(axes.viewY.source(y)), 3);
  }
}

// Row 2y + dy of a doubling over span s: `at` is row y, `near` the neighbour row (y - 1 for
// dy = 0, y + 1 for dy = 1, clamped) of a picture `width` pixels wide. Column 2x + dx is the
// average of pixel x of `at` and pixel x - 1 (dx = 0) or x + 1 (dx = 1) of `near`, clamped;
// out is column 2 * s.from.
template <bool kColour>
void doubleRow(RowView at, RowView near, const Span& s, int width, const ToneTable* tones,
               uint8_t* __restrict out) {
  auto put = [&](const uint8_t* p, const uint8_t* q, uint8_t* o) {
    const int b = p[0] + q[0], g = p[1] + q[1], r = p[2] + q[2];
    if constexpr (kColour) {
      if ((b | g | r) == 0) {
        o[0] = o[1] = o[2] = 0;
        return;
      }
      const Rgb c = tones->apply(r >> 1, g >> 1, b >> 1);
      o[0] = c.b;
      o[1] = c.g;
      o[2] = c.r;
    } else {
      o[0] = static_cast<uint8_t>(b >> 1);
      o[1] = static_cast<uint8_t>(g >> 1);
      o[2] = static_cast<uint8_t>(r >> 1);
    }
  };
  const int last = width - 1;
  for (int x = s.from; x <= s.to; ++x, out += 6) {
    const uint8_t* p = at.at(x);
    put(p, near.at(std::max(x - 1, 0)), out);
    put(p, near.at(std::min(x + 1, last)), out + 3);
  }
}

void doubleRowWith(RowView at, RowView near, const Span& s, int width, const ToneTable* tones,
                   uint8_t* out) {
  if (tones)
    doubleRow<true>(at, near, s, width, tones, out);
  else
    doubleRow<false>(at, near, s, width, nullptr, out);
}

// The neighbour row of row 2y + dy of a doubling of a picture `height` rows high.
int neighbourRow(int y, int dy, int height) { return std::clamp(y - 1 + 2 * dy, 0, height - 1); }

struct Job {
  const Bitmap* source;
  Axes axes;  // of the turned photo, W x H
  int W, H;
  bool second;
  int finalW, finalH;  // the doubled size
  int outW, outH;      // the final size
  const ToneTable* tones;
  EnlargementPart part;
  uint8_t* outBase;
  ptrdiff_t outStride;
  // Columns: the doubled column each column of the part shows, and the spans of the doublings.
  std::vector<int> finalCols;
  bool contiguous;  // finalCols runs one by one
  Span last;        // the doubling that makes the final columns
  Span first;       // the first doubling (the same as `last` without a second one)
};

int finalRowOf(const Job& job, int o) {
  return static_cast<int>(static_cast<int64_t>(o) * job.finalH / job.outH);
}

// Rows o0..o1-1 of the final picture, with this thread's bands.
void runRows(const Job& job, int o0, int o1, Band& l0, Band& l1, Band& l2) {
  const int fMin = finalRowOf(job, o0), fMax = finalRowOf(job, o1 - 1);
  // The first doubling's rows this chunk needs.
  int l1Min = fMin, l1Max = fMax;
  if (job.second) {
    l1Min = std::max(fMin / 2 - 1, 0);
    l1Max = std::min(fMax / 2 + 1, 2 * job.H - 1);
  }
  const int y0 = std::max(l1Min / 2 - 1, 0), y1 = std::min(l1Max / 2 + 1, job.H - 1);
  const Span& s1 = job.first;
  const bool unturned = !job.axes.xFeedsSourceRows && !job.axes.viewX.flip;
  if (!unturned) fetchDisplayedRows(*job.source, job.axes, y0, y1, s1.readFrom, s1.readTo, l0);
  auto photoRow = [&](int y) -> RowView {
    if (unturned) return {job.source->row(y), 0};
    return {l0.row(y), l0.base};
  };

  l1.hold(l1Min, l1Max - l1Min + 1, 2 * s1.from, s1.made());
  for (int r = l1Min; r <= l1Max; ++r) {
    const int y = r / 2, dy = r % 2;
    doubleRowWith(photoRow(y), photoRow(neighbourRow(y, dy, job.H)), s1, job.W, job.tones,
                  l1.row(r));
  }
  Band* finalBand = &l1;
  if (job.second) {
    const Span& s2 = job.last;
    l2.hold(fMin, fMax - fMin + 1, 2 * s2.from, s2.made());
    for (int r = fMin; r <= fMax; ++r) {
      const int y = r / 2, dy = r % 2;
      doubleRowWith({l1.row(y), l1.base}, {l1.row(neighbourRow(y, dy, 2 * job.H)), l1.base}, s2,
                    2 * job.W, nullptr, l2.row(r));
    }
    finalBand = &l2;
  }
  const int width = job.part.width;
  const int* cols = job.finalCols.data();
  const int base = finalBand->base;
  for (int o = o0; o < o1; ++o) {
    const uint8_t* src = finalBand->row(finalRowOf(job, o));
    uint8_t* out = job.outBase + static_cast<ptrdiff_t>(o - job.part.y) * job.outStride;
    if (job.contiguous) {
      std::memcpy(out, src + 3 * static_cast<size_t>(cols[0] - base),
                  3 * static_cast<size_t>(width));
      continue;
    }
    for (int i = 0; i < width; ++i, out += 3)
      std::memcpy(out, src + 3 * static_cast<size_t>(cols[i] - base), 3);
  }
}

}  // namespace

void EnlargePart(const Bitmap& source, const EnlargementLayout& layout, const EnlargementPart& part,
                 uint8_t* outBase, ptrdiff_t outStride) {
  if (source.empty() || part.width <= 0 || part.height <= 0 || layout.outputWidth <= 0 ||
      layout.outputHeight <= 0)
    return;
  const uint8_t rotation = knownRotation(layout.rotation);
  const bool turned = rotation == 1 || rotation == 255;
  Job job;
  job.source = &source;
  job.W = turned ? source.height() : source.width();
  job.H = turned ? source.width() : source.height();
  job.axes = axesFor(rotation, job.W, job.H);
  job.second = layout.secondDoubling;
  const int factor = job.second ? 4 : 2;
  job.finalW = factor * job.W;
  job.finalH = factor * job.H;
  job.outW = layout.outputWidth;
  job.outH = layout.outputHeight;
  job.tones = layout.tones;
  job.part = part;
  job.outBase = outBase;
  job.outStride = outStride;
  job.finalCols.resize(static_cast<size_t>(part.width));
  job.contiguous = true;
  for (int i = 0; i < part.width; ++i) {
    job.finalCols[i] = static_cast<int>(static_cast<int64_t>(part.x + i) * job.finalW / job.outW);
    if (i > 0 && job.finalCols[i] != job.finalCols[i - 1] + 1) job.contiguous = false;
  }
  // The columns of each doubling, from the final ones back to the photo's.
  const int fa = job.finalCols.front(), fb = job.finalCols.back();
  if (job.second) {
    job.last = spanFor(fa, fb, 2 * job.W);
    job.first = spanFor(job.last.readFrom, job.last.readTo, job.W);
  } else {
    job.last = job.first = spanFor(fa, fb, job.W);
  }
  // Bands of output rows, so that each core holds only a few rows of every stage.
  constexpr int kRowsPerBand = 64;
  const int bands = (part.height + kRowsPerBand - 1) / kRowsPerBand;
  const double work =
      static_cast<double>(job.last.made()) *
      std::max<double>(part.height, static_cast<double>(part.height) * job.finalH / job.outH);
  splitOverCores(bands, work, [&](int begin, int end) {
    Band l0, l1, l2;
    for (int b = begin; b < end; ++b)
      runRows(job, part.y + b * kRowsPerBand,
              part.y + std::min((b + 1) * kRowsPerBand, part.height), l0, l1, l2);
  });
}

bool EnlargePhoto(const Bitmap& source, const EnlargementLayout& layout, Bitmap& output) {
  if (!output.resize(layout.outputWidth, layout.outputHeight)) return false;
  if (output.empty() || source.empty()) return true;
  EnlargePart(source, layout, {0, 0, output.width(), output.height()}, output.row(0),
              output.stride());
  return true;
}

}  // namespace lumika
