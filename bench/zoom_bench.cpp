// The zoom mode on a 24-megapixel photo (6000 x 4000, random pixels) in a 1024 x 768 view,
// in the steady state (the working pictures already allocated):
//  - a pan drag at 400 %: one ShowZoomWindow step per pointer move, against a plain memcpy of
//    the view's bytes (the least a step can do); a drag follows the pointer at 60 frames per
//    second when a step takes well under 2 ms;
//  - RenderZoomed at 200 % in high quality with chrome, beside RenderPhoto of the same photo
//    into the same view, the first runs (fresh working pictures) as well as the steady ones.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "core/viewing/colour_pipeline.h"
#include "core/viewing/render_photo.h"
#include "core/viewing/render_zoomed.h"

namespace {

using namespace lumika;

struct Figure {
  double median, best;
  double first;  // the first run, its working pictures fresh
};

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

Figure time(int rounds, const std::function<void()>& job) {
  const auto cold = std::chrono::steady_clock::now();
  job();  // warms the caches and the working pictures
  const double first = since(cold);
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    job();
    ms.push_back(since(start));
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), first};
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

}  // namespace

int main() {
  constexpr int VW = 1024, VH = 768;
  const Bitmap photo = randomPhoto(6000, 4000);
  Bitmap target(VW, VH), copy(VW, VH);

  const Figure viewCopy = time(200, [&] {
    std::memcpy(copy.row(0), target.row(0), static_cast<size_t>(target.stride()) * VH);
  });
  std::printf("memcpy of the 1024x768 view (2.4 MB):           median %7.3f ms, best %7.3f ms\n",
              viewCopy.median, viewCopy.best);

  // (a) Panning at 400 %: ZoomImage is the photo doubled once (12000 x 8000), shown through a
  // window reduction factor of 2.
  {
    DisplayedPhoto edits;
    ZoomView zoom;
    zoom.scale = 0.25;
    zoom.magnification = 400;
    auto start = std::chrono::steady_clock::now();
    RenderZoomed({photo, edits, VW, VH, 0, 0, 0, kEffectNormal}, zoom, target);
    std::printf("RenderZoomed at 400 %%, first (fresh ZoomImage %dx%d, R %d): %7.1f ms\n",
                zoom.ZoomImage.width(), zoom.ZoomImage.height(), zoom.reduction, since(start));
    zoom.dragging = true;
    // The pointer sweeps back and forth, a few pixels per move, as a hand drags.
    int x = 500, y = 400, dx = 7, dy = 3, moves = 0;
    const Figure step = time(2000, [&] {
      const int nx = x + dx, ny = y + dy;
      if (PanZoom(zoom, x, y, nx, ny)) ShowZoomWindow(zoom, edits, target);
      x = nx;
      y = ny;
      if (++moves % 300 == 0) {
        dx = -dx;
        dy = -dy;
      }
    });
    std::printf(
        "pan step at 400 %% (PanZoom + ShowZoomWindow):   median %7.3f ms, best %7.3f ms "
        "(%.2fx memcpy of the view; goal under 2 ms)\n",
        step.median, step.best, step.median / viewCopy.median);
  }

  // (b) RenderZoomed at 200 % in high quality with chrome: one doubling with colour into a
  // 12000 x 8000 ZoomImage, no stretch, R 1. Both renderers start with fresh working pictures,
  // so that their first runs are judged alike.
  {
    DisplayedPhoto edits;
    Bitmap plainTarget(VW, VH), plainBuffer;
    const RenderInput in{photo, edits, VW, VH, 0, 0, false, 0, kEffectChrome};
    const Figure plain = time(9, [&] { RenderPhoto(in, plainTarget, plainBuffer); });
    std::printf(
        "RenderPhoto into 1024x768, high quality, chrome: median %7.1f ms, best %7.1f ms, "
        "first %7.1f ms\n",
        plain.median, plain.best, plain.first);
    ZoomView zoom;
    zoom.scale = 0.5;
    zoom.magnification = 200;
    Bitmap zoomTarget(VW, VH);
    const ZoomInput zin{photo, edits, VW, VH, 0, 0, 0, kEffectChrome};
    const Figure zoomed = time(5, [&] { RenderZoomed(zin, zoom, zoomTarget); });
    std::printf(
        "RenderZoomed at 200 %%, high quality, chrome:     median %7.1f ms, best %7.1f ms, "
        "first %7.1f ms\n  %.2fx RenderPhoto steady, %.2fx first (ZoomImage %dx%d)\n",
        zoomed.median, zoomed.best, zoomed.first, zoomed.median / plain.median,
        zoomed.first / plain.first, zoom.ZoomImage.width(), zoom.ZoomImage.height());
  }
  return 0;
}
