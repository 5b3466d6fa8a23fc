/*
 * Counts brightness bins over the photo's part of the view buffer and draws them as a 128 x 50
 * column chart. The region comes from the last render's margins or from the zoom size.
 */
#include "core/viewing/histogram.h"

#include <algorithm>

namespace lumika {

HistogramRegion histogramRegion(const FitInfo& fit, int VW, int VH) {
  return {fit.leftMargin, fit.topMargin, VW - fit.leftMargin, VH - fit.topMargin};
}

HistogramRegion zoomHistogramRegion(int VW, int VH, int zoomedWidth, int zoomedHeight) {
  // If the zoomed photo is narrower than the view it is centred; otherwise it starts at 0 and is
  // cut to the view.
  const int left = zoomedWidth < VW ? VW / 2 - zoomedWidth / 2 : 0;
  const int top = zoomedHeight < VH ? VH / 2 - zoomedHeight / 2 : 0;
  return {left, top, left + std::min(zoomedWidth, VW), top + std::min(zoomedHeight, VH)};
}

HistogramBins computeHistogram(const Bitmap& viewBuffer, const HistogramRegion& region) {
  HistogramBins bins;
  const int x0 = std::max(region.left, 0), x1 = std::min(region.right, viewBuffer.width());
  const int y0 = std::max(region.top, 0), y1 = std::min(region.bottom, viewBuffer.height());
  for (int y = y0; y < y1; ++y) {
    const uint8_t* p = viewBuffer.row(y) + 3 * x0;
    // Each pixel's three bytes sum to at most 765, and 765 / 6 = 127, the last bin.
    for (int x = x0; x < x1; ++x, p += 3) ++bins.counts[(p[0] + p[1] + p[2]) / 6];
  }
  return bins;
}

void DrawHistogram(const HistogramBins& bins, Bitmap& image) {
  ClearHistogram(image);
  int peak = 1;
  // Because peak starts at 1, unit is at least 1, so the divisions below never divide by zero.
  for (int i = 2; i <= 125; ++i) peak = std::max(peak, bins.counts[i]);
  // The unit is ceil(peak / 50). A peak of 120 gives a unit of 3, so a count of 7 draws 3 rows.
  const int unit = (peak + 49) / 50;
  for (int i = 0; i < kHistogramWidth; ++i) {
    const int count = bins.counts[i];
    // The cap is needed because bins 0, 1, 126 and 127 are not counted in the peak and may exceed
    // it.
    const int h = std::min(count / unit + (count % unit > 0 ? 1 : 0), kHistogramHeight);
    for (int y = kHistogramHeight - h; y < kHistogramHeight; ++y)
      image.setPixel(i, y, {255, 255, 255});
  }
}

void ClearHistogram(Bitmap& image) {
  if (image.width() != kHistogramWidth || image.height() != kHistogramHeight)
    image.resize(kHistogramWidth, kHistogramHeight);
  image.fill({0, 0, 0});
}

}  // namespace lumika
