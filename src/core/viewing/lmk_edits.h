#pragma once
// The edits a Lumika-format file gives the photo it stands for, read when the photo is shown.
#include <functional>
#include <string>

#include "core/library/displayed_photo.h"
#include "core/library/lmk_file.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/photo_loader.h"

namespace lumika {

// Reads the Lumika-format file into the displayed photo: comment, rotation, zoomed, zoom
// centre, brightness, contrast, sharpness, effect and comment style; *zoom gets the
// magnification for a view viewWidth wide. False (photo unchanged, the reason in *error) when
// the file has fewer than 12 lines or no integer where one is due.
bool ReadLmkEdits(const std::string& lmkFile, const Bitmap& source, int viewWidth,
                  DisplayedPhoto& photo, LmkZoom* zoom, std::string* error);

// The loader's reader of Lumika-format files; keeps the magnification of the last one read.
class LmkEditsFromFile : public LmkEditsReader {
 public:
  explicit LmkEditsFromFile(std::function<int()> viewWidth) : viewWidth_(std::move(viewWidth)) {}
  bool readLmkEdits(const std::string& lmkFile, const Bitmap& source,
                    DisplayedPhoto& photo) override;
  const LmkZoom& lastZoom() const { return zoom_; }
  const std::string& lastError() const { return error_; }

 private:
  std::function<int()> viewWidth_;
  LmkZoom zoom_;
  std::string error_;
};

}  // namespace lumika
