#include "core/viewing/histogram.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

// The height of column i: white from the bottom up, black above, nothing else.
int columnHeight(const Bitmap& image, int i) {
  int h = 0;
  while (h < kHistogramHeight && image.pixel(i, kHistogramHeight - 1 - h) == Rgb{255, 255, 255})
    ++h;
  for (int y = 0; y < kHistogramHeight - h; ++y)
    EXPECT_EQ(image.pixel(i, y), Rgb{}) << "column " << i << " row " << y;
  return h;
}

TEST(Histogram, CountsOnlyThePhotoInsideTheBars) {
  // 10 x 6 view, bars of 2 left and right and 1 top and bottom.
  Bitmap view(10, 6);
  view.fill({255, 255, 255});               // the bars: bin 127, must not be counted
  view.fillRect(2, 1, 6, 4, {30, 20, 10});  // (10 + 20 + 30) div 6 = 10
  view.setPixel(7, 4, {6, 5, 0});           // 11 div 6 = 1, last counted column and row
  FitInfo fit;
  fit.leftMargin = 2;
  fit.topMargin = 1;
  const HistogramBins bins = computeHistogram(view, histogramRegion(fit, 10, 6));
  EXPECT_EQ(bins.counts[10], 23);
  EXPECT_EQ(bins.counts[1], 1);
  EXPECT_EQ(bins.counts[127], 0);
}

TEST(Histogram, ZoomRegionIsCentredAndClipped) {
  const HistogramRegion narrow = zoomHistogramRegion(800, 600, 301, 900);
  EXPECT_EQ(narrow.left, 400 - 150);
  EXPECT_EQ(narrow.right, 250 + 301);
  EXPECT_EQ(narrow.top, 0);
  EXPECT_EQ(narrow.bottom, 600);
  // A region reaching past the buffer counts only what is there.
  Bitmap view(4, 4);
  view.fill({60, 60, 60});
  EXPECT_EQ(computeHistogram(view, {-5, 2, 100, 3}).counts[30], 4);
}

TEST(Histogram, MostlyBlackPhotoIsScaledByTheMiddleBins) {
  HistogramBins bins;
  bins.counts[0] = 100000;  // black: not part of the scale
  bins.counts[1] = 7;
  bins.counts[64] = 120;
  bins.counts[65] = 100;
  bins.counts[66] = 1;
  bins.counts[125] = 150;  // the last bin of the scale
  bins.counts[126] = 400;
  bins.counts[127] = 2;
  Bitmap image;
  DrawHistogram(bins, image);
  ASSERT_EQ(image.width(), 128);
  ASSERT_EQ(image.height(), 50);
  // peak = 150, unit = (150 + 49) div 50 = 3.
  EXPECT_EQ(columnHeight(image, 0), 50);  // capped
  EXPECT_EQ(columnHeight(image, 1), 3);   // ceiling(7 / 3)
  EXPECT_EQ(columnHeight(image, 64), 40);
  EXPECT_EQ(columnHeight(image, 65), 34);  // ceiling(33.3)
  EXPECT_EQ(columnHeight(image, 66), 1);
  EXPECT_EQ(columnHeight(image, 125), 50);
  EXPECT_EQ(columnHeight(image, 126), 50);
  EXPECT_EQ(columnHeight(image, 127), 1);
  EXPECT_EQ(columnHeight(image, 2), 0);
}

TEST(Histogram, SmallCountsUseUnitOne) {
  HistogramBins bins;
  bins.counts[0] = 30;  // only the outer bins: peak stays 1, unit 1
  bins.counts[127] = 80;
  Bitmap image(3, 3);  // any size: redrawn at 128 x 50
  DrawHistogram(bins, image);
  EXPECT_EQ(columnHeight(image, 0), 30);
  EXPECT_EQ(columnHeight(image, 127), 50);
  EXPECT_EQ(columnHeight(image, 40), 0);
}

TEST(Histogram, ClearLeavesItBlack) {
  Bitmap image(128, 50);
  image.fill({255, 255, 255});
  ClearHistogram(image);
  Bitmap black(128, 50);
  black.fill({});
  EXPECT_TRUE(image.samePixels(black));
}

}  // namespace
}  // namespace lumika
