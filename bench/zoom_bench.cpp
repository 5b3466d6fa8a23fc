// The zoom mode on a 24-megapixel photo (6000 x 4000, random pixels) in a 1024 x 768 view, in
// high quality with chrome (the default effect), at 200 % (one doubling, R 1) and at 400 %
// (a large photo: one doubling shown through R 2):
//  - RenderZoomed, first (a fresh zoom, nothing held) and steady, beside two references of
//    the same work in the same run: the literal form of the zoom written pixel by pixel for
//    the view's pixels only (whose pixels must be identical), and a plain nearest-neighbour
//    resize of the visible crop of the photo into the view (the least any zoom can do);
//  - a pan drag: one PanZoom + ShowZoomWindow per pointer move, beside a plain memcpy of the
//    view's bytes. A drag follows the pointer at 60 frames per second when a step takes well
//    under 2 ms; the worst steps are those that make a new part of the magnified photo.
// Goals: RenderZoomed at most 50 ms first and steady, a pan step under 2 ms.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/viewing/colour_pipeline.h"
#include "core/viewing/render_zoomed.h"

namespace {

using namespace lumika;

constexpr int VW = 1024, VH = 768;

struct Figure {
  double first;   // the first run, its working pictures fresh
  double median;  // of the runs after it
};

Figure time(int rounds, const std::function<void(bool first)>& job) {
  const auto cold = Clock::now();
  job(true);
  const double first = msSince(cold);
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    job(false);
    ms.push_back(msSince(start));
  }
  std::sort(ms.begin(), ms.end());
  return {first, ms[ms.size() / 2]};
}

std::string loadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

Bitmap randomPhoto(int w, int h) {
  Bitmap photo(w, h);
  std::mt19937 rng(1);
  for (int y = 0; y < photo.height(); ++y) {
    uint8_t* p = photo.row(y);
    for (int x = 0; x < photo.stride(); x += 4) {
      const uint32_t v = rng();
      std::memcpy(p + x, &v, std::min(4, photo.stride() - x));
    }
  }
  return photo;
}

// The literal zoom of an unturned photo in high quality below scale 1 with one doubling,
// pixel by pixel for the view's pixels only: view pixel -> ZoomImage pixel (the window's
// stretch by R) -> doubled pixel (the stretch of the doubled photo to ZoomImage's size) ->
// the photo pixel and its diagonal neighbour, averaged through the colour pipeline.
void literalWindow(const Bitmap& photo, const ZoomView& zoom, const ColourParams& params,
                   Bitmap& target) {
  const int W = photo.width(), H = photo.height();
  const int R = zoom.reduction;
  const int imageW = zoom.zoomedWidth / R, imageH = zoom.zoomedHeight / R;
  const int sourceX = zoom.scrollX / R, sourceY = zoom.scrollY / R;
  for (int e = 0; e < VH; ++e) {
    for (int d = 0; d < VW; ++d) {
      const int64_t zx = sourceX + static_cast<int64_t>(d) * (VW / R) / VW;
      const int64_t zy = sourceY + static_cast<int64_t>(e) * (VH / R) / VH;
      const int X = static_cast<int>(zx * 2 * W / imageW);
      const int Y = static_cast<int>(zy * 2 * H / imageH);
      const int x = X / 2, y = Y / 2;
      const int nx = std::clamp(X % 2 == 0 ? x - 1 : x + 1, 0, W - 1);
      const int ny = std::clamp(Y % 2 == 0 ? y - 1 : y + 1, 0, H - 1);
      const Rgb a = photo.pixel(x, y), b = photo.pixel(nx, ny);
      target.setPixel(d, e, ColourPipeline(a.r + b.r, a.g + b.g, a.b + b.b, 2, params));
    }
  }
}

// A plain nearest-neighbour resize of the photo's visible crop into the view.
void resizeCrop(const Bitmap& photo, const ZoomView& zoom, Bitmap& target) {
  const double perView = zoom.scale;
  const int cropX = static_cast<int>(zoom.scrollX * perView);
  const int cropY = static_cast<int>(zoom.scrollY * perView);
  const int cropW = static_cast<int>(VW * perView), cropH = static_cast<int>(VH * perView);
  std::vector<int> cols(VW);
  for (int d = 0; d < VW; ++d) cols[d] = 3 * (cropX + d * cropW / VW);
  for (int e = 0; e < VH; ++e) {
    const uint8_t* src = photo.row(cropY + e * cropH / VH);
    uint8_t* out = target.row(e);
    for (int d = 0; d < VW; ++d) std::memcpy(out + 3 * d, src + cols[d], 3);
  }
}

void judge(const char* what, double ms, double goal) {
  std::printf("  %-44s %8.2f ms  goal %s %.0f ms: %s\n", what, ms, goal < 5 ? "<" : "<=", goal,
              ms <= goal ? "met" : "NOT met");
}

}  // namespace

int main() {
  std::printf("load average at start: %s\n", loadAverage().c_str());
  const Bitmap photo = randomPhoto(6000, 4000);
  Bitmap copy(VW, VH), view(VW, VH);
  const Figure viewCopy = time(200, [&](bool) {
    std::memcpy(copy.row(0), view.row(0), static_cast<size_t>(view.stride()) * VH);
  });
  std::printf("memcpy of the 1024x768 view (2.4 MB): %.3f ms\n\n", viewCopy.median);

  struct Zoom {
    const char* name;
    double scale;
    int magnification;
  };
  const Zoom zooms[] = {{"200 %", 0.5, 200}, {"400 %", 0.25, 400}};
  for (const Zoom& z : zooms) {
    DisplayedPhoto edits;
    const ZoomInput in{photo, edits, VW, VH, 0, 0, 0, kEffectChrome};
    const ColourParams params = ColourParams::forRender(kEffectChrome, 0, 256);
    ZoomView zoom;
    Bitmap target(VW, VH);
    // First: a fresh zoom each time it is entered, as when a zoomed photo is shown.
    const Figure render = time(9, [&](bool first) {
      if (first) zoom = ZoomView{};
      zoom.scale = z.scale;
      zoom.magnification = z.magnification;
      edits.zoomCentreX = edits.zoomCentreY = -1;
      RenderZoomed(in, zoom, target);
    });
    Bitmap literal(VW, VH), resized(VW, VH);
    const Figure literalFigure =
        time(2, [&](bool) { literalWindow(photo, zoom, params, literal); });
    const Figure resizeFigure = time(9, [&](bool) { resizeCrop(photo, zoom, resized); });
    const bool identical = target.samePixels(literal);
    std::printf(
        "RenderZoomed at %s, high quality, chrome (ZoomImage %dx%d, R %d; held %dx%d):\n"
        "                                   first      steady\n"
        "  RenderZoomed                  %8.2f ms %8.2f ms\n"
        "  literal zoom of the window    %8.2f ms %8.2f ms   pixels identical: %s\n"
        "  plain resize of visible crop  %8.2f ms %8.2f ms\n"
        "  ratio to the literal window   %8.3f    %8.3f\n"
        "  ratio to the plain resize     %8.2f    %8.2f\n",
        z.name, zoom.imageWidth, zoom.imageHeight, zoom.reduction, zoom.held.width(),
        zoom.held.height(), render.first, render.median, literalFigure.first, literalFigure.median,
        identical ? "yes" : "NO", resizeFigure.first, resizeFigure.median,
        render.first / literalFigure.first, render.median / literalFigure.median,
        render.first / resizeFigure.first, render.median / resizeFigure.median);
    judge("RenderZoomed first", render.first, 50);
    judge("RenderZoomed steady", render.median, 50);

    // A drag: the pointer sweeps back and forth, a few pixels per move, as a hand drags, far
    // enough to leave the part at hand again and again.
    zoom.dragging = true;
    int x = 500, y = 400, dx = 7, dy = 3, moves = 0;
    std::vector<double> steps;
    for (int i = 0; i < 3000; ++i) {
      const auto start = Clock::now();
      const int nx = x + dx, ny = y + dy;
      if (PanZoom(zoom, x, y, nx, ny)) ShowZoomWindow(zoom, edits, target);
      steps.push_back(msSince(start));
      x = nx;
      y = ny;
      if (++moves % 300 == 0) {
        dx = -dx;
        dy = -dy;
      }
    }
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    const double p99 = steps[steps.size() * 99 / 100];
    const double worst = steps.back();
    std::printf(
        "pan step at %s (PanZoom + ShowZoomWindow, 3000 moves of 7,3 pixels):\n"
        "  median %.3f ms, 99th percentile %.3f ms, worst %.3f ms; memcpy of the view %.3f ms "
        "(median %.2fx)\n",
        z.name, median, p99, worst, viewCopy.median, median / viewCopy.median);
    judge("pan step, median", median, 2);
    judge("pan step, 99th percentile", p99, 2);
    std::printf("\n");
  }
  std::printf("load average at the end: %s\n", loadAverage().c_str());
  return 0;
}
