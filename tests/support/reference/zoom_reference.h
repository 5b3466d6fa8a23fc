#pragma once
// The zoom renderer written out pixel by pixel, every intermediate picture built whole: the
// yardstick the fast RenderZoomed and ShowZoomWindow are measured against in the tests.
#include "core/viewing/render_zoomed.h"

namespace lumika {

// The zoom with the magnified photo (or its reduced or doubled version) built whole.
struct ReferenceZoom : ZoomView {
  Bitmap ZoomImage;
};

ZoomOutput RenderZoomedReference(const ZoomInput& in, ReferenceZoom& zoom, Bitmap& target);
bool ShowZoomWindowReference(ReferenceZoom& zoom, DisplayedPhoto& photo, Bitmap& target);

}  // namespace lumika
