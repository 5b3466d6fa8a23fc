#include "core/viewing/render_zoomed.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/viewing/box_filter.h"
#include "core/viewing/colour_pipeline.h"
#include "core/viewing/nearest_sampler.h"
#include "core/viewing/photo_axes.h"
#include "core/viewing/photo_enlargement.h"
#include "core/viewing/split_over_cores.h"
#include "core/viewing/tone_table.h"

namespace lumika {
namespace {

// The largest magnified side worth computing with; anything beyond cannot be held anyway.
constexpr double kMaxZoomedSide = 1e9;

// nearest() held to a range in which the scroll arithmetic cannot overflow, for zoom centres
// that come from a file.
int nearestHeld(double x) {
  if (std::isnan(x)) return 0;
  return nearest(std::clamp(x, -kMaxZoomedSide, kMaxZoomedSide));
}

// What the builders of ZoomImage need to know about the zoom.
struct Geometry {
  int W = 0, H = 0;  // the photo after rotation
  int zoomedW = 0, zoomedH = 0;
  int R = 1;
  double scale = 1;
  bool afterRotation = false;
};

bool viewFits(int VW, int VH, int originX, int originY, const Bitmap& target) {
  return VW > 0 && VH > 0 && originX >= 0 && originY >= 0 && target.width() - VW >= originX &&
         target.height() - VH >= originY;
}

// The fast path: one nearest-neighbour pass into ZoomImage at the work size. A turned photo is
// sampled at the magnified size and that picture stretched to the work size; both steps pick
// one pixel, so they fold into one table per axis. An unturned photo is stretched from the
// source directly.
bool buildFast(const Bitmap& source, uint8_t rotation, const Geometry& g, const ToneTable* tones,
               Bitmap& image) {
  const int workW = g.zoomedW / g.R, workH = g.zoomedH / g.R;
  if (!image.resize(workW, workH)) return false;
  if (image.empty()) return true;
  auto positions = [&](int count, int zoomed, int sourceSize) {
    std::vector<int> v(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      if (rotation == 0) {
        v[k] = static_cast<int>(static_cast<int64_t>(k) * sourceSize / count);
      } else {
        const int64_t magnified = static_cast<int64_t>(k) * zoomed / count;
        v[k] = nearestHeld(static_cast<double>(magnified) * g.scale);
      }
    }
    return v;
  };
  sampleNearest(source, rotation, positions(workW, g.zoomedW, source.width()),
                positions(workH, g.zoomedH, source.height()), tones, image.row(0), image.stride());
  return true;
}

// High quality at scale 1 or more: the box filter over the magnified size.
bool buildBoxes(const Bitmap& source, uint8_t rotation, const Geometry& g, bool colour,
                const ColourParams& params, Bitmap& image) {
  if (!image.resize(g.zoomedW, g.zoomedH)) return false;
  if (image.empty()) return true;
  BoxLayout layout;
  layout.displayedWidth = g.W;
  layout.displayedHeight = g.H;
  layout.rotation = rotation;
  layout.scale = g.scale;
  layout.step = static_cast<int>(std::ceil(g.scale));
  layout.outputWidth = g.zoomedW;
  layout.outputHeight = g.zoomedH;
  BoxPlan plan;
  planBoxFilter(source, layout, colour, params, image, plan);
  if (plan.empty) {
    blankBoxFilter(plan, image.height(), image);
    return true;
  }
  splitOverCores(plan.outerCount, plan.work,
                 [&](int begin, int end) { runBoxFilter(plan, begin, end); });
  return true;
}

// High quality below scale 1: one or two doublings, then, unless the doubled photo already
// has that size, a stretch to the magnified size divided by R. ZoomImage is thus always the
// magnified photo at 1 / R, and the window shows the part and the magnification that the
// scale gives: at 0.5, 0.25 or 0.125 the doublings alone make that size, between the steps
// the stretch does (also when R is above 1, as for a large photo at a scale just above 0.25
// whose magnification rounds to 400 %).
bool buildEnlargement(const Bitmap& source, uint8_t rotation, const Geometry& g,
                      const ToneTable* tones, Bitmap& image) {
  const double scale = g.scale;
  const int W = g.W, H = g.H;
  const bool large = isLargePhoto(W, H);
  EnlargementLayout layout;
  layout.rotation = rotation;
  layout.secondDoubling = (scale < 0.5 && !large) || (scale < 0.25 && g.afterRotation);
  layout.tones = tones;
  const int64_t factor = layout.secondDoubling ? 4 : 2;
  const int64_t outW = g.zoomedW / g.R;
  const int64_t outH = g.zoomedH / g.R;
  if (factor * W * 3 > kMaxZoomedSide || factor * H > kMaxZoomedSide ||
      outW * outH > Bitmap::kMaxPixels) {
    image.resize(0, 0);
    return false;
  }
  layout.outputWidth = static_cast<int>(outW);
  layout.outputHeight = static_cast<int>(outH);
  return EnlargePhoto(source, layout, image);
}

// The offsets in a row of ZoomImage that the view's columns show (-1: black), and whether the
// shown ones are a single run of neighbouring pixels.
struct WindowColumns {
  std::vector<int> bytes;
  int first = -1, last = -1;  // the columns that show a pixel
  bool contiguous = true;
};

WindowColumns windowColumns(int VW, int shift, int sourceX, int sourceW, int imageW) {
  WindowColumns c;
  c.bytes.assign(static_cast<size_t>(VW), -1);
  for (int vx = 0; vx < VW; ++vx) {
    const int d = vx - shift;
    if (d < 0 || sourceW <= 0) continue;
    const int64_t s = sourceX + static_cast<int64_t>(d) * sourceW / VW;
    if (s >= imageW) continue;
    c.bytes[vx] = 3 * static_cast<int>(s);
    if (c.first < 0) {
      c.first = vx;
    } else if (vx != c.last + 1 || c.bytes[vx] != c.bytes[c.last] + 3) {
      c.contiguous = false;
    }
    c.last = vx;
  }
  return c;
}

}  // namespace

ZoomOutput RenderZoomed(const ZoomInput& in, ZoomView& zoom, Bitmap& target) {
  ZoomOutput out;
  const int VW = in.viewWidth, VH = in.viewHeight;
  const double scale = zoom.scale;
  if (!viewFits(VW, VH, in.originX, in.originY, target) || in.source.empty() || !(scale > 0) ||
      !std::isfinite(scale))
    return out;
  DisplayedPhoto& photo = in.photo;
  const uint8_t rotation = knownRotation(photo.rotation);
  const int effect = photo.effect != 0 ? photo.effect : in.globalEffect;
  const bool toneNeeded = photo.brightness != 0 || photo.contrast != 256;
  const bool turned = rotation == 1 || rotation == 255;
  const int W = turned ? in.source.height() : in.source.width();
  const int H = turned ? in.source.width() : in.source.height();
  const double zoomedW = W / scale + 0.5, zoomedH = H / scale + 0.5;
  if (zoomedW > kMaxZoomedSide || zoomedH > kMaxZoomedSide) return out;
  const bool highQuality = in.qualityMode == 0;
  const ColourParams params = ColourParams::forRender(effect, photo.brightness, photo.contrast);

  Geometry g;
  g.W = W;
  g.H = H;
  g.zoomedW = static_cast<int>(zoomedW);
  g.zoomedH = static_cast<int>(zoomedH);
  g.R = windowReductionFactor(zoom.magnification, W, H);
  g.scale = scale;
  g.afterRotation = zoom.afterRotation;
  bool built;
  if (!highQuality) {
    const ToneTable tones = ToneTable::forToneSteps(params);
    built = buildFast(in.source, rotation, g, toneNeeded ? &tones : nullptr, zoom.ZoomImage);
  } else {
    const bool colour = toneNeeded || effect != 0;
    if (scale >= 1) {
      built = buildBoxes(in.source, rotation, g, colour, params, zoom.ZoomImage);
    } else {
      const ToneTable tones = ToneTable::forPipeline(params);
      built = buildEnlargement(in.source, rotation, g, colour ? &tones : nullptr, zoom.ZoomImage);
    }
  }
  if (!built) return out;

  zoom.displayedWidth = W;
  zoom.displayedHeight = H;
  zoom.viewWidth = VW;
  zoom.viewHeight = VH;
  zoom.originX = in.originX;
  zoom.originY = in.originY;
  zoom.zoomedWidth = g.zoomedW;
  zoom.zoomedHeight = g.zoomedH;
  zoom.reduction = g.R;
  photo.zoomed = true;
  zoom.dragging = false;
  // The window around the zoom centre; -1 on an axis is the middle of the photo.
  zoom.scrollX =
      (photo.zoomCentreX == -1 ? zoom.zoomedWidth / 2 : nearestHeld(photo.zoomCentreX / scale)) -
      VW / 2;
  zoom.scrollY =
      (photo.zoomCentreY == -1 ? zoom.zoomedHeight / 2 : nearestHeld(photo.zoomCentreY / scale)) -
      VH / 2;
  ShowZoomWindow(zoom, photo, target);
  zoom.afterRotation = false;

  out.drawn = true;
  out.displayedWidth = W;
  out.displayedHeight = H;
  out.magnification = zoom.magnification;
  out.effect = effect;
  out.highQuality = highQuality;
  out.fit = FitInfo{scale, 0, 0, 0, 0};
  return out;
}

bool ShowZoomWindow(ZoomView& zoom, DisplayedPhoto& photo, Bitmap& target) {
  const int VW = zoom.viewWidth, VH = zoom.viewHeight;
  if (!viewFits(VW, VH, zoom.originX, zoom.originY, target)) return false;
  const int zoomedW = zoom.zoomedWidth, zoomedH = zoom.zoomedHeight;
  const bool narrower = zoomedW < VW, lower = zoomedH < VH;
  zoom.scrollX = std::max(std::min(zoom.scrollX, zoomedW - VW), 0);
  zoom.scrollY = std::max(std::min(zoom.scrollY, zoomedH - VH), 0);
  const int R = std::max(zoom.reduction, 1);
  const Bitmap& image = zoom.ZoomImage;
  // A magnified photo narrower or lower than the view sits in its middle, on black. View
  // pixels that ZoomImage does not cover are black too.
  const int shiftX = narrower ? VW / 2 - zoomedW / 2 : 0;
  const int shiftY = lower ? VH / 2 - zoomedH / 2 : 0;
  const int sourceY = zoom.scrollY / R, sourceH = VH / R;
  const WindowColumns cols = windowColumns(VW, shiftX, zoom.scrollX / R, VW / R, image.width());
  const size_t rowBytes = 3 * static_cast<size_t>(VW);
  const uint8_t* previousSource = nullptr;
  uint8_t* previousOut = nullptr;
  for (int vy = 0; vy < VH; ++vy) {
    uint8_t* out = target.row(zoom.originY + vy) + 3 * static_cast<size_t>(zoom.originX);
    const int e = vy - shiftY;
    const int64_t t = sourceY + static_cast<int64_t>(e) * sourceH / VH;
    if (e < 0 || sourceH <= 0 || t >= image.height() || cols.first < 0) {
      std::memset(out, 0, rowBytes);
      continue;
    }
    const uint8_t* src = image.row(static_cast<int>(t));
    if (src == previousSource) {
      std::memcpy(out, previousOut, rowBytes);  // R view rows show the same image row
      continue;
    }
    if (cols.contiguous) {
      std::memset(out, 0, 3 * static_cast<size_t>(cols.first));
      std::memcpy(out + 3 * cols.first, src + cols.bytes[cols.first],
                  3 * static_cast<size_t>(cols.last - cols.first + 1));
      std::memset(out + 3 * (cols.last + 1), 0, 3 * static_cast<size_t>(VW - 1 - cols.last));
    } else {
      const int* bytes = cols.bytes.data();
      for (int vx = 0; vx < VW; ++vx) {
        uint8_t* o = out + 3 * vx;
        if (bytes[vx] < 0) {
          o[0] = o[1] = o[2] = 0;
        } else {
          std::memcpy(o, src + bytes[vx], 3);
        }
      }
    }
    previousSource = src;
    previousOut = out;
  }
  // The window's centre becomes the zoom centre, in displayed-photo pixels.
  photo.zoomCentreX =
      narrower ? zoom.displayedWidth / 2 : nearest((VW / 2 + zoom.scrollX) * zoom.scale);
  photo.zoomCentreY =
      lower ? zoom.displayedHeight / 2 : nearest((VH / 2 + zoom.scrollY) * zoom.scale);
  return true;
}

bool PanZoom(ZoomView& zoom, int previousX, int previousY, int currentX, int currentY) {
  const bool wider = zoom.zoomedWidth > zoom.viewWidth;
  const bool higher = zoom.zoomedHeight > zoom.viewHeight;
  if (!zoom.dragging || (!wider && !higher)) return false;
  auto move = [](int scroll, int64_t by, int limit) {
    return static_cast<int>(std::clamp<int64_t>(scroll + by, 0, limit));
  };
  if (wider)
    zoom.scrollX = move(zoom.scrollX, static_cast<int64_t>(previousX) - currentX,
                        zoom.zoomedWidth - zoom.viewWidth);
  if (higher)
    zoom.scrollY = move(zoom.scrollY, static_cast<int64_t>(previousY) - currentY,
                        zoom.zoomedHeight - zoom.viewHeight);
  return true;
}

}  // namespace lumika
