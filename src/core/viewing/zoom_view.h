#pragma once
// The zoom state of one window: how much the photo is magnified, how the magnified photo is
// made (it is never held whole: only the part the view shows, and a margin around it for
// panning) and which part of it the view shows.
#include <cstdint>

#include "core/viewing/bitmap.h"
#include "core/viewing/colour_pipeline.h"
#include "core/viewing/tone_table.h"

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

// How ZoomImage, the magnified photo (or a reduced or doubled version of it), is made: enough
// to make any part of it again while the view pans.
struct ZoomPicture {
  enum class Kind { None, Fast, Boxes, Enlarged };
  Kind kind = Kind::None;
  // The decoded photo. It is read again while panning, so it must stay as it is until the
  // next RenderZoomed; a photo whose size has changed since is never read.
  const Bitmap* source = nullptr;
  int sourceWidth = 0, sourceHeight = 0;
  uint8_t rotation = 0;  // a known code
  double scale = 1.0;
  bool colour = false;          // Boxes and Enlarged: the colour pipeline runs
  bool toneNeeded = false;      // Fast: the tone steps run
  bool secondDoubling = false;  // Enlarged: 4W x 4H
  ColourParams params;
  ToneTable tones;  // Fast: the tone steps; Enlarged: the pipeline of the first doubling
};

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
  // ZoomImage's size: the magnified photo divided by R in each direction (the box filter of a
  // scale of 1 or more makes it at the magnified size whatever R is).
  int imageWidth = 0;
  int imageHeight = 0;
  ZoomPicture picture;
  // The part of ZoomImage at hand: columns heldX.., rows heldY.. . Long-lived, so that its
  // memory is reused from one render and one pan to the next; `spare` is where the next part
  // is made while panning.
  Bitmap held;
  int heldX = 0;
  int heldY = 0;
  Bitmap spare;

  int scrollX = 0;  // top-left of the visible window inside the magnified photo
  int scrollY = 0;
  bool dragging = false;  // a pan drag is in progress
};

}  // namespace lumika
