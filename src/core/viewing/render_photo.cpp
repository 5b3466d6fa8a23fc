#include "core/viewing/render_photo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/viewing/box_filter.h"
#include "core/viewing/colour_pipeline.h"
#include "core/viewing/fit.h"
#include "core/viewing/nearest_sampler.h"
#include "core/viewing/photo_axes.h"
#include "core/viewing/split_over_cores.h"
#include "core/viewing/tone_table.h"

namespace lumika {
namespace {

// The displayed positions the nearest sampling of a rotated photo reads along one axis.
std::vector<int> rotatedPositions(int count, double scale, int crop) {
  std::vector<int> v(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) v[k] = nearest(k * scale) + crop;
  return v;
}

// The positions the plain stretch reads along one axis: destination pixel d reads source
// pixel d * size div count.
std::vector<int> stretchPositions(int count, int size) {
  std::vector<int> v(static_cast<size_t>(count));
  for (int d = 0; d < count; ++d) v[d] = static_cast<int>(static_cast<int64_t>(d) * size / count);
  return v;
}

// The box filter's layout for the view: the fitted photo into the view at its margins.
BoxLayout boxLayoutFor(const FitResult& fit, uint8_t rotation, int VW, int VH) {
  BoxLayout s;
  s.displayedWidth = fit.displayedWidth;
  s.displayedHeight = fit.displayedHeight;
  s.rotation = rotation;
  s.scale = fit.scale;
  s.step = fit.step;
  s.cropX = fit.cropX;
  s.cropY = fit.cropY;
  s.outputWidth = VW;
  s.outputHeight = VH;
  s.leftMargin = fit.leftMargin;
  s.topMargin = fit.topMargin;
  return s;
}

// Nearest neighbour for a rotated photo: every view pixel reads one source pixel, or is
// black when its position falls outside the photo.
void renderFastRotated(const Bitmap& source, const FitResult& fit, uint8_t rotation, int VW, int VH,
                       bool tone, const ColourParams& params, Bitmap& viewBuffer) {
  const int countX = VW - fit.leftMargin, countY = VH - fit.topMargin;
  if (countX <= 0 || countY <= 0) return;
  const ToneTable tones = ToneTable::forToneSteps(params);
  sampleNearest(source, rotation, rotatedPositions(countX, fit.scale, fit.cropX),
                rotatedPositions(countY, fit.scale, fit.cropY), tone ? &tones : nullptr,
                viewBuffer.row(fit.topMargin) + 3 * fit.leftMargin, viewBuffer.stride());
}

// The plain stretch of an unrotated photo over the rectangle inside the margins: nearest
// neighbour, destination pixel d reads source pixel d * size div destination size. The crops
// are not applied.
void renderFastStretch(const Bitmap& source, const FitResult& fit, int VW, int VH, int originX,
                       int originY, bool tone, const ColourParams& params, Bitmap& target) {
  const int destW = VW - 2 * fit.leftMargin, destH = VH - 2 * fit.topMargin;
  if (destW <= 0 || destH <= 0 || source.empty()) return;
  const ToneTable tones = ToneTable::forToneSteps(params);
  sampleNearest(source, 0, stretchPositions(destW, source.width()),
                stretchPositions(destH, source.height()), tone ? &tones : nullptr,
                target.row(originY + fit.topMargin) + 3 * (originX + fit.leftMargin),
                target.stride());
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
    planBoxFilter(in.source, boxLayoutFor(p.fit, rotation, VW, VH), toneNeeded || effect != 0,
                  p.params, viewBuffer, p.boxes);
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
    runBoxFilter(b, b.outerCount - end, b.outerCount - begin);
  else
    runBoxFilter(b, begin, end);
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
      blankBoxFilter(b, VH, viewBuffer);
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
                     [&](int from, int to) { runBoxFilter(b, begin + from, begin + to); });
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

std::optional<std::vector<int>> sourceRowsRead(int sourceWidth, int sourceHeight,
                                               const DisplayedPhoto& photo, int viewWidth,
                                               int viewHeight, bool wideMode, int qualityMode) {
  const int VW = viewWidth, VH = viewHeight;
  if (qualityMode == 0 || VW <= 0 || VH <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
    return std::nullopt;
  const uint8_t rotation = knownRotation(photo.rotation);
  const FitResult fit = computeFit(sourceWidth, sourceHeight, rotation, VW, VH, wideMode);
  if (rotation != 0) {
    const int countX = VW - fit.leftMargin, countY = VH - fit.topMargin;
    if (countX <= 0 || countY <= 0) return std::vector<int>();
    return nearestRowsRead(sourceWidth, sourceHeight, rotation,
                           rotatedPositions(countX, fit.scale, fit.cropX),
                           rotatedPositions(countY, fit.scale, fit.cropY));
  }
  const int destW = VW - 2 * fit.leftMargin, destH = VH - 2 * fit.topMargin;
  if (destW <= 0 || destH <= 0) return std::vector<int>();
  return nearestRowsRead(sourceWidth, sourceHeight, 0, stretchPositions(destW, sourceWidth),
                         stretchPositions(destH, sourceHeight));
}

RenderOutput RenderPhoto(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer) {
  return StagedRender(in, target, viewBuffer).finish(0);
}

}  // namespace lumika
