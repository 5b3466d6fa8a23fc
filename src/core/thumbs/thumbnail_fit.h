#pragma once
// The arithmetic that turns a decoded photo into its 80x60 thumbnail: the fit into the
// thumbnail with black bars, the zoomed window of a Lumika-format file, the rotation and the
// tone change. Pure functions of their inputs, safe to run on any thread.
//
// R(x) is the integer part of x + 0.5; "div" is integer division.
#include <cstdint>

#include "core/viewing/bitmap.h"

namespace lumika {

inline constexpr int kThumbWidth = 80;
inline constexpr int kThumbHeight = 60;

inline int roundHalfUp(double x) { return static_cast<int>(x + 0.5); }

// Brightness and contrast of a Lumika-format file (contrast in 1/256 units).
struct ThumbnailTone {
  int brightness = 0;
  int contrast = 256;
  bool active() const { return brightness != 0 || contrast != 256; }
};

// The tone change of one averaged pixel. Pure black stays black. Contrast maps each channel v
// to R(v / (256 / c)) + R((256 - c) / 2); the brightness is added to all three channels, and a
// channel pushed over 255 passes its excess to the other two (red first, then green, then
// blue) before everything is clamped into 0..255.
Rgb thumbnailTone(Rgb c, const ThumbnailTone& tone);

// Size of the photo after rotation (0 none, 1 right 90, 2 180, 255 left 90; other codes turn
// nothing).
int rotatedWidth(const Bitmap& photo, uint8_t rotation);
int rotatedHeight(const Bitmap& photo, uint8_t rotation);
// Pixel (x, y) of the rotated photo.
Rgb rotatedPixel(const Bitmap& photo, uint8_t rotation, int x, int y);

// A sample at index x of an axis whose last index is last, in a block of n samples: x itself,
// the last index when x lies beyond it by at most n, else -1 (black, but still counted).
inline int edgeSample(int x, int last, int n) {
  if (x <= last) return x;
  return x - last <= n ? last : -1;
}

// The fit of a t x u rotated photo into 80x60.
struct ThumbnailFit {
  double s = 0;  // photo pixels per thumbnail pixel
  int M = 0;     // block size
  int k = 0;     // sampling stride
  int n = 0;     // samples per axis
  int L = 0;     // left margin (black columns)
  int T = 0;     // top margin (black rows)
};
ThumbnailFit thumbnailFit(int t, int u);

// The zoomed window of a t x u rotated photo at the given magnification (the magnified
// photo's width in thumbnail widths) around the centre (cx, cy) of the rotated photo
// (cx = -1: the middle).
struct ZoomWindow {
  double V = 0;                  // photo pixels per zoomed pixel
  int p = 0;                     // percentage
  int width = 0, height = 0;     // the zoomed photo, W' x H'
  int originX = 0, originY = 0;  // the window's top-left in the zoomed photo
  int placeX = 0, placeY = 0;    // where the window's top-left lands in the thumbnail
};
ZoomWindow zoomWindow(int t, int u, double magnification, int cx, int cy);

// The 80x60 thumbnail of a photo, not zoomed. out is resized to 80x60.
void fitThumbnail(const Bitmap& photo, uint8_t rotation, const ThumbnailTone& tone, Bitmap& out);
// The 80x60 window of the zoomed photo.
void zoomThumbnail(const Bitmap& photo, uint8_t rotation, double magnification, int cx, int cy,
                   const ThumbnailTone& tone, Bitmap& out);

// Photos with more pixels than this are doubled only once when enlarged.
inline constexpr int64_t kLargePhotoPixels = 1'392'640;
// The zoomed photo is never made larger than this many pixels.
inline constexpr double kMaxZoomedPixels = 50'000'000;

}  // namespace lumika
