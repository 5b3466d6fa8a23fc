#pragma once
// The zoom mode of the view: RenderZoomed builds the magnified photo (ZoomImage) and shows the
// part around the zoom centre, ShowZoomWindow shows the part at the current scroll position,
// and PanZoom moves that position with the pointer during a drag.
//
// The caller's order of a zoomed render:
//   zoom.scale, zoom.magnification (and afterRotation after a rotate command) set;
//   RenderZoomed(in, zoom, target);
//   when out.highQuality: ApplySharpness over the view, then draw or clear the histogram
//   (region zoomHistogramRegion); otherwise clear the histogram. Labels, cursors, window texts
//   and the repaint are the window's, from the numbers in the output.
// A drag move: if (PanZoom(zoom, previous, current)) ShowZoomWindow(zoom, photo, target);
// then repaint. When the drag ends: sharpen and histogram as after a render.
#include "core/library/displayed_photo.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/fit_info.h"
#include "core/viewing/zoom_view.h"

namespace lumika {

struct ZoomInput {
  const Bitmap& source;   // the decoded photo, unrotated
  DisplayedPhoto& photo;  // rotation, edits and zoom centre; zoomed and the centre are updated
  int viewWidth = 0;      // VW
  int viewHeight = 0;     // VH
  int originX = 0;        // where the view starts inside the target
  int originY = 0;
  int qualityMode = 0;   // 0 high quality, anything else fast
  int globalEffect = 0;  // used when the photo has no effect of its own
};

struct ZoomOutput {
  // false: nothing was drawn and the zoom is unchanged (no photo, no view, a view outside the
  // target, a scale that is not a positive number, or a magnified photo too big to hold).
  bool drawn = false;
  int displayedWidth = 0;  // W x H for the size label
  int displayedHeight = 0;
  int magnification = 100;  // for the magnification label and its hint
  int effect = 0;           // the effective effect
  // The high-quality path ran: the caller sharpens the view and draws (or clears) the
  // histogram. In fast mode the caller clears the histogram.
  bool highQuality = false;
  FitInfo fit;  // the zoom's scale; margins and crops are 0
};

// Renders the zoomed photo (panorama mode 0) into the view rectangle of `target`, which the
// caller has sized to at least (originX + VW) x (originY + VH). Sets how ZoomImage is made,
// the zoom's geometry and scroll position from the photo's zoom centre (-1 on an axis: the
// middle), shows the window (ShowZoomWindow), sets photo.zoomed and clears afterRotation and
// dragging. ZoomImage is never made whole: only the part the view shows. The photo `in.source`
// is read again by ShowZoomWindow while panning and must stay as it is until the next
// RenderZoomed (the window's decoded photo does: showing another ends the zoom).
ZoomOutput RenderZoomed(const ZoomInput& in, ZoomView& zoom, Bitmap& target);

// Shows the visible window of ZoomImage in the view rectangle of `target`: the scroll
// position is first held inside the magnified photo, a magnified photo narrower or lower than
// the view is centred on black, and each pixel of ZoomImage covers R x R view pixels. The
// window's centre becomes the photo's zoom centre. Sharpening and the histogram are the
// caller's (see above). The part of ZoomImage at hand is copied; a window past it makes the
// new part (with a margin in the direction of the pan) from the photo. Returns false when the
// zoom has not been rendered into a view that fits `target`, or its photo has changed size.
bool ShowZoomWindow(ZoomView& zoom, DisplayedPhoto& photo, Bitmap& target);

// The whole of ZoomImage (the magnified photo divided by R), made from the photo, for saving
// the magnified photo whole. Returns false, leaving `out` empty, when the zoom has not been
// rendered, its photo has changed size or the picture cannot be had.
bool WholeZoomImage(const ZoomView& zoom, Bitmap& out);

// One move of a pan drag, the pointer going from previous to current (view coordinates): the
// window follows the pointer in each direction where the magnified photo is larger than the
// view, held inside the photo. Returns true when the caller should show the window again
// (dragging, and the photo larger than the view in some direction).
bool PanZoom(ZoomView& zoom, int previousX, int previousY, int currentX, int currentY);

}  // namespace lumika
