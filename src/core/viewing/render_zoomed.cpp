#include "core/viewing/render_zoomed.h"

#include <algorithm>
#include <climits>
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

bool viewFits(int VW, int VH, int originX, int originY, const Bitmap& target) {
  return VW > 0 && VH > 0 && originX >= 0 && originY >= 0 && target.width() - VW >= originX &&
         target.height() - VH >= originY;
}

// A rectangle of ZoomImage: columns x0..x1, rows y0..y1 (inclusive).
struct Rect {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0 || y1 < y0; }
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// The fast path: nearest neighbour from the photo. A turned photo is sampled at the magnified
// size and that picture stretched to the work size; both steps pick one pixel, so they fold
// into one table per axis. An unturned photo is stretched from the source directly.
std::vector<int> fastPositions(int from, int count, int workSize, int zoomed, int sourceSize,
                               const ZoomPicture& p) {
  std::vector<int> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t k = from + i;
    if (p.rotation == 0) {
      v[i] = static_cast<int>(k * sourceSize / workSize);
    } else {
      const int64_t magnified = k * zoomed / workSize;
      v[i] = nearestHeld(static_cast<double>(magnified) * p.scale);
    }
  }
  return v;
}

// Makes part r of ZoomImage into `out` with its top-left pixel at (dx, dy).
void makePart(const ZoomView& zoom, const Rect& r, Bitmap& out, int dx, int dy) {
  if (r.empty()) return;
  const ZoomPicture& p = zoom.picture;
  const Bitmap& source = *p.source;
  uint8_t* base = out.row(dy) + 3 * static_cast<size_t>(dx);
  switch (p.kind) {
    case ZoomPicture::Kind::Fast:
      sampleNearest(
          source, p.rotation,
          fastPositions(r.x0, r.width(), zoom.imageWidth, zoom.zoomedWidth, source.width(), p),
          fastPositions(r.y0, r.height(), zoom.imageHeight, zoom.zoomedHeight, source.height(), p),
          p.toneNeeded ? &p.tones : nullptr, base, out.stride());
      return;
    case ZoomPicture::Kind::Boxes: {
      BoxLayout layout;
      layout.displayedWidth = zoom.displayedWidth;
      layout.displayedHeight = zoom.displayedHeight;
      layout.rotation = p.rotation;
      layout.scale = p.scale;
      layout.step = static_cast<int>(std::ceil(p.scale));
      layout.leftMargin = dx;
      layout.topMargin = dy;
      layout.outputWidth = dx + r.width();
      layout.outputHeight = dy + r.height();
      layout.firstX = r.x0;
      layout.firstY = r.y0;
      BoxPlan plan;
      planBoxFilter(source, layout, p.colour, p.params, out, plan);
      if (plan.empty) {
        blankBoxFilter(plan, layout.outputHeight, out);
        return;
      }
      splitOverCores(plan.outerCount, plan.work,
                     [&](int begin, int end) { runBoxFilter(plan, begin, end); });
      return;
    }
    case ZoomPicture::Kind::Enlarged: {
      EnlargementLayout layout;
      layout.rotation = p.rotation;
      layout.secondDoubling = p.secondDoubling;
      layout.tones = p.colour ? &p.tones : nullptr;
      layout.outputWidth = zoom.imageWidth;
      layout.outputHeight = zoom.imageHeight;
      EnlargePart(source, layout, {r.x0, r.y0, r.width(), r.height()}, base, out.stride());
      return;
    }
    case ZoomPicture::Kind::None:
      return;
  }
}

// The picture can be made: it was rendered, and the photo it reads still has its size.
bool pictureReady(const ZoomView& zoom) {
  const ZoomPicture& p = zoom.picture;
  return p.kind != ZoomPicture::Kind::None && p.source != nullptr &&
         p.source->width() == p.sourceWidth && p.source->height() == p.sourceHeight &&
         !p.source->empty();
}

// ZoomImage pixels made around what a pan needs, so that most pan steps only copy: a move
// past the part at hand makes this much more in its direction.
constexpr int kPanMargin = 64;

// One axis of the next part at hand: what is needed (a..b), and beyond it on a side where the
// need went past the part at hand (h0..h1) a margin, else what is at hand up to the margin.
void nextSpan(int a, int b, int h0, int h1, int size, int& lo, int& hi) {
  lo = a < h0 ? a - kPanMargin : std::max(h0, a - kPanMargin);
  hi = b > h1 ? b + kPanMargin : std::min(h1, b + kPanMargin);
  lo = std::max(lo, 0);
  hi = std::min(hi, size - 1);
}

// Makes sure zoom.held covers `need`. The first part after a render is exactly what the view
// shows; a pan past it makes a part with a margin in the direction of the pan, copying what
// it shares with the part at hand and making only the rest.
void holdPart(ZoomView& zoom, const Rect& need) {
  Bitmap& held = zoom.held;
  const Rect at{zoom.heldX, zoom.heldY, zoom.heldX + held.width() - 1,
                zoom.heldY + held.height() - 1};
  if (!held.empty() && need.x0 >= at.x0 && need.x1 <= at.x1 && need.y0 >= at.y0 && need.y1 <= at.y1)
    return;
  Rect next = need;
  if (!held.empty()) {
    nextSpan(need.x0, need.x1, at.x0, at.x1, zoom.imageWidth, next.x0, next.x1);
    nextSpan(need.y0, need.y1, at.y0, at.y1, zoom.imageHeight, next.y0, next.y1);
  }
  Bitmap& made = zoom.spare;
  if (!made.resize(next.width(), next.height())) return;
  Rect shared{std::max(next.x0, at.x0), std::max(next.y0, at.y0), std::min(next.x1, at.x1),
              std::min(next.y1, at.y1)};
  if (held.empty() || shared.empty()) {
    makePart(zoom, next, made, 0, 0);
  } else {
    for (int y = shared.y0; y <= shared.y1; ++y)
      std::memcpy(made.row(y - next.y0) + 3 * static_cast<size_t>(shared.x0 - next.x0),
                  held.row(y - at.y0) + 3 * static_cast<size_t>(shared.x0 - at.x0),
                  3 * static_cast<size_t>(shared.width()));
    // Above and below the shared rows whole rows; beside them the columns left and right.
    const Rect pieces[] = {
        {next.x0, next.y0, next.x1, shared.y0 - 1},
        {next.x0, shared.y1 + 1, next.x1, next.y1},
        {next.x0, shared.y0, shared.x0 - 1, shared.y1},
        {shared.x1 + 1, shared.y0, next.x1, shared.y1},
    };
    for (const Rect& piece : pieces)
      makePart(zoom, piece, made, piece.x0 - next.x0, piece.y0 - next.y0);
  }
  std::swap(zoom.held, zoom.spare);
  zoom.heldX = next.x0;
  zoom.heldY = next.y0;
}

// The offsets in a row of ZoomImage that the view's columns show (-1: black), and whether the
// shown ones are a single run of neighbouring pixels.
struct WindowColumns {
  std::vector<int> columns;
  int first = -1, last = -1;  // the view columns that show a pixel
  bool contiguous = true;
};

WindowColumns windowColumns(int VW, int shift, int sourceX, int sourceW, int imageW) {
  WindowColumns c;
  c.columns.assign(static_cast<size_t>(VW), -1);
  for (int vx = 0; vx < VW; ++vx) {
    const int d = vx - shift;
    if (d < 0 || sourceW <= 0) continue;
    const int64_t s = sourceX + static_cast<int64_t>(d) * sourceW / VW;
    if (s >= imageW) continue;
    c.columns[vx] = static_cast<int>(s);
    if (c.first < 0) {
      c.first = vx;
    } else if (vx != c.last + 1 || c.columns[vx] != c.columns[c.last] + 1) {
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
  const double zoomedWd = W / scale + 0.5, zoomedHd = H / scale + 0.5;
  if (zoomedWd > kMaxZoomedSide || zoomedHd > kMaxZoomedSide) return out;
  const int zoomedW = static_cast<int>(zoomedWd), zoomedH = static_cast<int>(zoomedHd);
  const bool highQuality = in.qualityMode == 0;
  const int R = windowReductionFactor(zoom.magnification, W, H);

  ZoomPicture picture;
  picture.source = &in.source;
  picture.sourceWidth = in.source.width();
  picture.sourceHeight = in.source.height();
  picture.rotation = rotation;
  picture.scale = scale;
  picture.params = ColourParams::forRender(effect, photo.brightness, photo.contrast);
  picture.colour = toneNeeded || effect != 0;
  picture.toneNeeded = toneNeeded;
  // ZoomImage's size, and whether a picture of that size could be had at all.
  int64_t imageW, imageH;
  if (!highQuality) {
    picture.kind = ZoomPicture::Kind::Fast;
    picture.tones = ToneTable::forToneSteps(picture.params);
    imageW = zoomedW / R;
    imageH = zoomedH / R;
  } else if (scale >= 1) {
    picture.kind = ZoomPicture::Kind::Boxes;
    imageW = zoomedW;
    imageH = zoomedH;
  } else {
    picture.kind = ZoomPicture::Kind::Enlarged;
    picture.tones = ToneTable::forPipeline(picture.params);
    picture.secondDoubling =
        (scale < 0.5 && !isLargePhoto(W, H)) || (scale < 0.25 && zoom.afterRotation);
    const int64_t factor = picture.secondDoubling ? 4 : 2;
    if (factor * W * 3 > kMaxZoomedSide || factor * H > kMaxZoomedSide) return out;
    imageW = zoomedW / R;
    imageH = zoomedH / R;
  }
  if (imageW * imageH > Bitmap::kMaxPixels) return out;

  zoom.picture = picture;
  zoom.imageWidth = static_cast<int>(imageW);
  zoom.imageHeight = static_cast<int>(imageH);
  // Both pictures a pan works with get the largest size a part can have (the view's part of
  // ZoomImage and a margin on every side), their memory written once now: fresh memory costs a
  // page fault on its first write of every page, far too slow for a pan step. Kept from one
  // render to the next, it is allocated and touched once per zoom view size.
  const int partW = static_cast<int>(std::min<int64_t>(imageW, VW / R + 2 + 2 * kPanMargin));
  const int partH = static_cast<int>(std::min<int64_t>(imageH, VH / R + 2 + 2 * kPanMargin));
  for (Bitmap* b : {&zoom.held, &zoom.spare})
    if (partW > 0 && partH > 0 && b->resize(partW, partH))
      std::memset(b->row(0), 0, static_cast<size_t>(b->stride()) * partH);
  zoom.held.resize(0, 0);  // nothing of the new picture is at hand yet
  zoom.displayedWidth = W;
  zoom.displayedHeight = H;
  zoom.viewWidth = VW;
  zoom.viewHeight = VH;
  zoom.originX = in.originX;
  zoom.originY = in.originY;
  zoom.zoomedWidth = zoomedW;
  zoom.zoomedHeight = zoomedH;
  zoom.reduction = R;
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
  if (!viewFits(VW, VH, zoom.originX, zoom.originY, target) || !pictureReady(zoom)) return false;
  const int zoomedW = zoom.zoomedWidth, zoomedH = zoom.zoomedHeight;
  const bool narrower = zoomedW < VW, lower = zoomedH < VH;
  zoom.scrollX = std::max(std::min(zoom.scrollX, zoomedW - VW), 0);
  zoom.scrollY = std::max(std::min(zoom.scrollY, zoomedH - VH), 0);
  const int R = std::max(zoom.reduction, 1);
  // A magnified photo narrower or lower than the view sits in its middle, on black. View
  // pixels that ZoomImage does not cover are black too.
  const int shiftX = narrower ? VW / 2 - zoomedW / 2 : 0;
  const int shiftY = lower ? VH / 2 - zoomedH / 2 : 0;
  const int sourceY = zoom.scrollY / R, sourceH = VH / R;
  const WindowColumns cols = windowColumns(VW, shiftX, zoom.scrollX / R, VW / R, zoom.imageWidth);
  // The image row of each view row (-1: black), and the part of ZoomImage the view shows.
  std::vector<int> rows(static_cast<size_t>(VH), -1);
  Rect need{0, INT_MAX, -1, -1};
  for (int vy = 0; vy < VH; ++vy) {
    const int e = vy - shiftY;
    if (e < 0 || sourceH <= 0 || cols.first < 0) continue;
    const int64_t t = sourceY + static_cast<int64_t>(e) * sourceH / VH;
    if (t >= zoom.imageHeight) continue;
    rows[vy] = static_cast<int>(t);
    need.y0 = std::min(need.y0, rows[vy]);
    need.y1 = std::max(need.y1, rows[vy]);
  }
  if (cols.first >= 0) {
    need.x0 = cols.columns[cols.first];
    need.x1 = cols.columns[cols.last];
  }
  if (!need.empty()) holdPart(zoom, need);
  const Bitmap& held = zoom.held;
  const bool atHand = !need.empty() && !held.empty() && need.x0 >= zoom.heldX &&
                      need.y0 >= zoom.heldY && need.x1 < zoom.heldX + held.width() &&
                      need.y1 < zoom.heldY + held.height();

  const size_t rowBytes = 3 * static_cast<size_t>(VW);
  int previousRow = -1;
  const uint8_t* previousOut = nullptr;
  for (int vy = 0; vy < VH; ++vy) {
    uint8_t* out = target.row(zoom.originY + vy) + 3 * static_cast<size_t>(zoom.originX);
    if (rows[vy] < 0 || !atHand) {
      std::memset(out, 0, rowBytes);
      continue;
    }
    if (rows[vy] == previousRow) {
      std::memcpy(out, previousOut, rowBytes);  // R view rows show the same image row
      continue;
    }
    const uint8_t* src = held.row(rows[vy] - zoom.heldY);
    if (cols.contiguous) {
      std::memset(out, 0, 3 * static_cast<size_t>(cols.first));
      std::memcpy(out + 3 * cols.first,
                  src + 3 * static_cast<size_t>(cols.columns[cols.first] - zoom.heldX),
                  3 * static_cast<size_t>(cols.last - cols.first + 1));
      std::memset(out + 3 * (cols.last + 1), 0, 3 * static_cast<size_t>(VW - 1 - cols.last));
    } else {
      const int* columns = cols.columns.data();
      for (int vx = 0; vx < VW; ++vx) {
        uint8_t* o = out + 3 * vx;
        if (columns[vx] < 0) {
          o[0] = o[1] = o[2] = 0;
        } else {
          std::memcpy(o, src + 3 * static_cast<size_t>(columns[vx] - zoom.heldX), 3);
        }
      }
    }
    previousRow = rows[vy];
    previousOut = out;
  }
  // The window's centre becomes the zoom centre, in displayed-photo pixels.
  photo.zoomCentreX =
      narrower ? zoom.displayedWidth / 2 : nearest((VW / 2 + zoom.scrollX) * zoom.scale);
  photo.zoomCentreY =
      lower ? zoom.displayedHeight / 2 : nearest((VH / 2 + zoom.scrollY) * zoom.scale);
  return true;
}

bool WholeZoomImage(const ZoomView& zoom, Bitmap& out) {
  if (!pictureReady(zoom) || !out.resize(zoom.imageWidth, zoom.imageHeight)) {
    out.resize(0, 0);
    return false;
  }
  if (out.empty()) return false;
  makePart(zoom, {0, 0, zoom.imageWidth - 1, zoom.imageHeight - 1}, out, 0, 0);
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
