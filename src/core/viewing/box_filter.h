#pragma once
// The box filter of the high-quality renderers: every output pixel is the average of a block
// of samples of the turned photo, starting at nearest(position x scale) + crop, clamped at
// the photo's edges, through the colour pipeline when tone edits or an effect apply. Between
// scale 1 and 2 the photo is sampled on a grid of twice its size. The filter is planned once
// (which source rows and columns each output pixel averages) and then runs by ranges of outer
// positions (output rows, or output columns for a photo turned a quarter), in any order and
// on any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/viewing/bitmap.h"
#include "core/viewing/colour_pipeline.h"
#include "core/viewing/tone_table.h"

namespace lumika {

// What to filter and where the result goes.
struct BoxLayout {
  int displayedWidth = 0;  // W x H: the photo after rotation
  int displayedHeight = 0;
  uint8_t rotation = 0;  // a known rotation code
  double scale = 1.0;    // displayed pixels per output pixel
  int step = 1;          // the block side, unless 1 < scale < 2 (the doubled grid sets its own)
  int cropX = 0;         // displayed pixels skipped on the left and at the top
  int cropY = 0;
  int outputWidth = 0;  // the picture written
  int outputHeight = 0;
  int leftMargin = 0;  // where output pixel (0, 0) lands; pixels beyond the picture are dropped
  int topMargin = 0;
  // The position in the whole picture of output pixel (0, 0), for a part of a larger picture:
  // output pixel (t, m) is the box of whole-picture pixel (firstX + t, firstY + m).
  int firstX = 0;
  int firstY = 0;
};

// The box samples along one axis for output positions 0..count-1: for each position, the
// list of source coordinates (clamped, with their repeats; dropped samples left out).
struct BoxAxis {
  std::vector<int> start;   // position k owns entries start[k] .. start[k+1]-1
  std::vector<int> coords;  // source coordinates, times a multiplier (3 for columns: bytes)
};

// A source row and how many of a box's samples fall on it.
struct WeightedRow {
  int row;
  int weight;
};

// Everything a core needs to produce a range of outer positions.
struct BoxJob {
  const Bitmap* source;
  const std::vector<int>* rowStart;
  const std::vector<WeightedRow>* rows;
  const BoxAxis* cols;  // coords are byte offsets from spanBegin
  int spanBegin;        // the bytes of a source row that any box reads
  int spanEnd;
  int innerCount;
  uint8_t* outBase;     // output pixel of outer 0, inner 0
  ptrdiff_t outerStep;  // bytes between outer positions in the output
  ptrdiff_t innerStep;
  bool colour;  // the colour pipeline runs (tone edits or an effect)
  const ToneTable* tones;
};

struct BoxPlan {
  bool empty = true;  // nothing to sample: the output right of and below the margins is black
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
  double work = 0;  // samples read, to decide whether a second core pays
};

// Plans the filter of `source` into `output`, which is already sized to the layout's output.
// The plan keeps pointers to source and output.
void planBoxFilter(const Bitmap& source, const BoxLayout& layout, bool colour,
                   const ColourParams& params, Bitmap& output, BoxPlan& plan);
// Outer positions begin..end-1.
void runBoxFilter(const BoxPlan& plan, int begin, int end);
// Blacks what an empty plan would have written.
void blankBoxFilter(const BoxPlan& plan, int outputHeight, Bitmap& output);

}  // namespace lumika
