#pragma once
// The renderer written out pixel by pixel, every step in its plainest form: the yardstick the
// fast RenderPhoto is measured against in the tests. Far too slow for real photos.
#include "core/viewing/render_photo.h"

namespace lumika {

RenderOutput RenderPhotoReference(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer);

}  // namespace lumika
