#include "core/viewing/photo_enlargement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/viewing/photo_axes.h"
#include "core/viewing/split_over_cores.h"

namespace lumika {
namespace {

// Rows of a picture held for one band: rows first..first+count-1, `bytes` apart.
struct Band {
  std::vector<uint8_t> data;
  int first = 0;
  size_t bytes = 0;

  void hold(int firstRow, int count, size_t rowBytes) {
    first = firstRow;
    bytes = rowBytes;
    const size_t need = static_cast<size_t>(count) * rowBytes;
    if (data.size() < need) data.resize(need);
  }
  uint8_t* row(int y) { return data.data() + static_cast<size_t>(y - first) * bytes; }
};

// Rows y0..y1 of the turned photo (W pixels each) into band. An unturned photo needs no copy:
// rowOf then reads the source itself.
void fetchDisplayedRows(const Bitmap& source, const Axes& axes, int y0, int y1, Band& band) {
  const int W = axes.viewX.dim;
  band.hold(y0, y1 - y0 + 1, 3 * static_cast<size_t>(W));
  if (!axes.xFeedsSourceRows) {
    // A half turn: each displayed row is a source row read backwards.
    for (int y = y0; y <= y1; ++y) {
      const uint8_t* src = source.row(axes.viewY.source(y));
      uint8_t* out = band.row(y);
      for (int x = 0; x < W; ++x, out += 3)
        std::memcpy(out, src + 3 * static_cast<size_t>(axes.viewX.source(x)), 3);
    }
    return;
  }
  // A quarter turn: displayed X walks the source rows and displayed Y the source columns, so
  // each source row gives a short run of every displayed row of the band.
  for (int x = 0; x < W; ++x) {
    const uint8_t* src = source.row(axes.viewX.source(x));
    for (int y = y0; y <= y1; ++y)
      std::memcpy(band.row(y) + 3 * static_cast<size_t>(x),
                  src + 3 * static_cast<size_t>(axes.viewY.source(y)), 3);
  }
}

// Row 2y + dy of a doubling: `at` is row y, `near` the neighbour row (y - 1 for dy = 0,
// y + 1 for dy = 1, clamped), both `width` pixels. Column 2x + dx is the average of pixel x of
// `at` and pixel x - 1 (dx = 0) or x + 1 (dx = 1) of `near`, clamped.
template <bool kColour>
void doubleRow(const uint8_t* __restrict at, const uint8_t* __restrict near, int width,
               const ToneTable* tones, uint8_t* __restrict out) {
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
  for (int x = 0; x < width; ++x, out += 6) {
    const uint8_t* p = at + 3 * x;
    put(p, near + 3 * std::max(x - 1, 0), out);
    put(p, near + 3 * std::min(x + 1, last), out + 3);
  }
}

void doubleRowWith(const uint8_t* at, const uint8_t* near, int width, const ToneTable* tones,
                   uint8_t* out) {
  if (tones)
    doubleRow<true>(at, near, width, tones, out);
  else
    doubleRow<false>(at, near, width, nullptr, out);
}

// The neighbour row of row 2y + dy of a doubling of a picture `height` rows high.
int neighbourRow(int y, int dy, int height) { return std::clamp(y - 1 + 2 * dy, 0, height - 1); }

struct Job {
  const Bitmap* source;
  Axes axes;  // of the turned photo, W x H
  int W, H;
  bool second;
  int finalW, finalH;  // the doubled size
  Bitmap* output;
  bool direct;                // the output is the doubled photo itself
  std::vector<int> colBytes;  // stretch: output column -> byte offset in a doubled row
  const ToneTable* tones;
};

int finalRowOf(const Job& job, int o) {
  return static_cast<int>(static_cast<int64_t>(o) * job.finalH / job.output->height());
}

// Output rows o0..o1-1, with this thread's bands.
void runRows(const Job& job, int o0, int o1, Band& l0, Band& l1, Band& l2) {
  const int fMin = finalRowOf(job, o0), fMax = finalRowOf(job, o1 - 1);
  // The first doubling's rows this chunk needs.
  int l1Min = fMin, l1Max = fMax;
  if (job.second) {
    l1Min = std::max(fMin / 2 - 1, 0);
    l1Max = std::min(fMax / 2 + 1, 2 * job.H - 1);
  }
  const int y0 = std::max(l1Min / 2 - 1, 0), y1 = std::min(l1Max / 2 + 1, job.H - 1);
  const bool unturned = !job.axes.xFeedsSourceRows && !job.axes.viewX.flip;
  if (!unturned) fetchDisplayedRows(*job.source, job.axes, y0, y1, l0);
  auto photoRow = [&](int y) -> const uint8_t* {
    return unturned ? job.source->row(y) : l0.row(y);
  };

  const size_t doubledBytes = 6 * static_cast<size_t>(job.W);
  const bool l1Direct = job.direct && !job.second;
  if (!l1Direct) l1.hold(l1Min, l1Max - l1Min + 1, doubledBytes);
  for (int r = l1Min; r <= l1Max; ++r) {
    const int y = r / 2, dy = r % 2;
    uint8_t* out = l1Direct ? job.output->row(r) : l1.row(r);
    doubleRowWith(photoRow(y), photoRow(neighbourRow(y, dy, job.H)), job.W, job.tones, out);
  }
  Band* finalBand = &l1;
  if (job.second) {
    if (!job.direct) l2.hold(fMin, fMax - fMin + 1, 2 * doubledBytes);
    for (int r = fMin; r <= fMax; ++r) {
      const int y = r / 2, dy = r % 2;
      uint8_t* out = job.direct ? job.output->row(r) : l2.row(r);
      doubleRowWith(l1.row(y), l1.row(neighbourRow(y, dy, 2 * job.H)), 2 * job.W, nullptr, out);
    }
    finalBand = &l2;
  }
  if (job.direct) return;
  const int outW = job.output->width();
  const int* cols = job.colBytes.data();
  for (int o = o0; o < o1; ++o) {
    const uint8_t* src = finalBand->row(finalRowOf(job, o));
    uint8_t* out = job.output->row(o);
    for (int x = 0; x < outW; ++x, out += 3) std::memcpy(out, src + cols[x], 3);
  }
}

}  // namespace

bool EnlargePhoto(const Bitmap& source, const EnlargementLayout& layout, Bitmap& output) {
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
  job.tones = layout.tones;
  if (!output.resize(layout.outputWidth, layout.outputHeight)) return false;
  if (output.empty() || source.empty()) return true;
  job.output = &output;
  job.direct = layout.outputWidth == job.finalW && layout.outputHeight == job.finalH;
  if (!job.direct) {
    job.colBytes.resize(static_cast<size_t>(layout.outputWidth));
    for (int x = 0; x < layout.outputWidth; ++x)
      job.colBytes[x] =
          3 * static_cast<int>(static_cast<int64_t>(x) * job.finalW / layout.outputWidth);
  }
  // Bands of output rows, so that each core holds only a few rows of every stage.
  constexpr int kRowsPerBand = 64;
  const int outH = layout.outputHeight;
  const int bands = (outH + kRowsPerBand - 1) / kRowsPerBand;
  const double work = static_cast<double>(job.finalW) * std::max(job.finalH, outH);
  splitOverCores(bands, work, [&](int begin, int end) {
    Band l0, l1, l2;
    for (int b = begin; b < end; ++b)
      runRows(job, b * kRowsPerBand, std::min((b + 1) * kRowsPerBand, outH), l0, l1, l2);
  });
  return true;
}

}  // namespace lumika
