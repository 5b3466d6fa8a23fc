/*
 * Keeps the magnified photo spanning as many view widths when the view changes width. It refuses,
 * with an empty ZoomShare, a magnification below 1 or one beyond 50 million magnified pixels.
 */
#include "core/viewing/zoom_share.h"

namespace lumika {

namespace {

constexpr double kMaxZoomedPixels = 50'000'000.0;

int nearest(double x) { return static_cast<int>(x + 0.5); }

}  // namespace

ZoomShare keepZoomShare(double scale, int W, int H, int fromViewWidth, int toViewWidth) {
  if (scale <= 0 || fromViewWidth <= 0 || toViewWidth <= 0 || W <= 0) return {};
  // k is the number of view widths the magnified photo spans. For example, W 4000, scale 2 and a
  // view going from 1000 to 1500 give k 2, newScale 1.333 and magnification 75.
  const double k = W / scale / fromViewWidth;
  const double newScale = W / (static_cast<double>(toViewWidth) * k);
  const int magnification = nearest(100 / newScale);
  const double zoomedW = static_cast<double>(W) * magnification / 100;
  const double zoomedH = static_cast<double>(H) * magnification / 100;
  if (nearest(zoomedW * zoomedH) > kMaxZoomedPixels || magnification < 1) return {};
  return {true, newScale, magnification};
}

}  // namespace lumika
