#pragma once
// The 128-bin brightness histogram under the photo.
#include <array>

#include "core/viewing/bitmap.h"
#include "core/viewing/fit_info.h"

namespace lumika {

struct HistogramBins {
  std::array<int, 128> counts{};  // bin (B + G + R) div 6
};

// A rectangle of the view buffer: columns left..right-1, rows top..bottom-1.
struct HistogramRegion {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The photo inside the black bars of the last render.
HistogramRegion histogramRegion(const FitInfo& fit, int VW, int VH);
// The magnified photo of the zoom mode, centred in the view when it is narrower or lower.
HistogramRegion zoomHistogramRegion(int VW, int VH, int zoomedWidth, int zoomedHeight);

// Counts the pixels of the region (clipped to the buffer).
HistogramBins computeHistogram(const Bitmap& viewBuffer, const HistogramRegion& region);

// Draws the bins as white columns on black into a 128 x 50 picture (resized when needed).
// The scale comes from bins 2..125 only, so that pure black or white areas do not flatten
// the rest.
void DrawHistogram(const HistogramBins& bins, Bitmap& image);
// The empty histogram: all black.
void ClearHistogram(Bitmap& image);

constexpr int kHistogramWidth = 128;
constexpr int kHistogramHeight = 50;

}  // namespace lumika
