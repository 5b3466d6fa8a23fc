#pragma once
// The zoom renderer written out pixel by pixel, every intermediate picture built whole: the
// yardstick the fast RenderZoomed and ShowZoomWindow are measured against in the tests.
#include "core/viewing/render_zoomed.h"

namespace lumika {

ZoomOutput RenderZoomedReference(const ZoomInput& in, ZoomView& zoom, Bitmap& target);
bool ShowZoomWindowReference(ZoomView& zoom, DisplayedPhoto& photo, Bitmap& target);

}  // namespace lumika
