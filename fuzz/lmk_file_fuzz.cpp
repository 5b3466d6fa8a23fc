// Feeds arbitrary bytes as a Lumika-format file to the reader for the thumbnail and for the
// view, then to the zoom of a photo whose size the last four bytes give. Nothing may crash;
// whatever the view can use the thumbnail can use too, with the same values; the comment
// keeps to 255 bytes of its CP932 form (or of its bytes when it has none); the zoom is a
// positive scale with its centre inside the photo.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/library/lmk_file.h"
#include "core/text/cp932.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("lmk-fuzz");
  const std::string path = scratch.write("photo_jpg.lmk", data, size);
  const lumika::LmkRead thumb = lumika::readLmkFile(path, lumika::LmkUse::kThumbnail);
  const lumika::LmkRead view = lumika::readLmkFile(path, lumika::LmkUse::kView);
  if (thumb.ok() == !thumb.error.empty() || view.ok() == !view.error.empty()) abort();
  if (view.ok()) {
    if (!thumb.ok()) abort();
    lumika::LmkFile upToSharpness = *view.file;
    upToSharpness.effect = thumb.file->effect;
    upToSharpness.commentStyle = thumb.file->commentStyle;
    if (!(upToSharpness == *thumb.file)) abort();
  }
  if (!thumb.ok()) return 0;
  const lumika::LmkFile& f = *thumb.file;
  if (const auto cp932 = lumika::utf8ToCp932(f.comment)) {
    if (cp932->size() > 255) abort();
  } else if (f.comment.size() > 255) {
    abort();
  }
  if (size >= 4) {
    const int width = 1 + (data[size - 4] | data[size - 3] << 8);
    const int height = 1 + (data[size - 2] | data[size - 1] << 8);
    for (int viewWidth : {1, 640, 1920}) {
      const lumika::LmkZoom zoom = lumika::lmkZoom(f, width, height, viewWidth);
      if (!(zoom.scale > 0) || !std::isfinite(zoom.scale)) abort();
      const bool turned = f.rotation == 1 || f.rotation == 255;
      const int w = turned ? height : width, h = turned ? width : height;
      if (zoom.centreX >= w || zoom.centreY >= h) abort();
    }
  }
  return 0;
}
