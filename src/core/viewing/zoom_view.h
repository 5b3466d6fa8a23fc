#pragma once
// The zoom state of one window: how much the photo is magnified, the magnified photo itself
// (or a reduced or doubled version of it) and which part of it the view shows.
#include <cstdint>

#include "core/viewing/bitmap.h"

namespace lumika {

// Photos of more pixels than this (W x H after rotation) are enlarged one doubling less and
// shown through a larger window reduction factor, which bounds the memory of the zoom.
constexpr int64_t kLargePhotoPixels = 1'392'640;

inline bool isLargePhoto(int displayedWidth, int displayedHeight) {
  return static_cast<int64_t>(displayedWidth) * displayedHeight > kLargePhotoPixels;
}

// R: how many view pixels one pixel of ZoomImage covers in each direction. A large photo at
// 400 % or more is kept at magnification div 200, any other at 800 % or more at
// magnification div 400; otherwise ZoomImage is the magnified photo itself.
inline int windowReductionFactor(int magnification, int displayedWidth, int displayedHeight) {
  if (isLargePhoto(displayedWidth, displayedHeight))
    return magnification >= 400 ? magnification / 200 : 1;
  return magnification >= 800 ? magnification / 400 : 1;
}

struct ZoomView {
  // Set by the caller before RenderZoomed (lmkZoom gives them for a Lumika-format file).
  double scale = 1.0;          // source pixels per magnified pixel; below 1 enlarges
  int magnification = 100;     // per cent, as shown
  bool afterRotation = false;  // the next render follows a rotate command; RenderZoomed clears it

  // Set by RenderZoomed; ShowZoomWindow and PanZoom read them.
  int displayedWidth = 0;  // W x H: the photo after rotation
  int displayedHeight = 0;
  int viewWidth = 0;  // VW x VH at the render origin inside the target
  int viewHeight = 0;
  int originX = 0;
  int originY = 0;
  int zoomedWidth = 0;  // nearest(W / scale) x nearest(H / scale): the magnified photo
  int zoomedHeight = 0;
  int reduction = 1;  // R, windowReductionFactor
  // The magnified photo, divided by R in each direction. Long-lived, so that its memory is
  // reused from one render to the next.
  Bitmap ZoomImage;

  int scrollX = 0;  // top-left of the visible window inside the magnified photo
  int scrollY = 0;
  bool dragging = false;  // a pan drag is in progress
};

}  // namespace lumika
