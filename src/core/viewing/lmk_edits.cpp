/*
 * Copies the edits of a Lumika-format file onto a displayed photo, with the zoom centre worked out
 * for the current view width, and wraps that for the loader in a class that keeps the last zoom
 * and error.
 */
#include "core/viewing/lmk_edits.h"

namespace lumika {

bool ReadLmkEdits(const std::string& lmkFile, const Bitmap& source, int viewWidth,
                  DisplayedPhoto& photo, LmkZoom* zoom, std::string* error) {
  const LmkRead read = readLmkFile(lmkFile, LmkUse::kView);
  // On a failed read the photo is left untouched and only the reason is passed back, when a place
  // for it is given.
  if (!read.ok()) {
    if (error) *error = read.error;
    return false;
  }
  const LmkFile& f = *read.file;
  const LmkZoom z = lmkZoom(f, source.width(), source.height(), viewWidth);
  photo.comment = f.comment;
  photo.rotation = f.rotation;
  photo.zoomed = f.zoomed;
  photo.zoomCentreX = z.centreX;
  photo.zoomCentreY = z.centreY;
  photo.brightness = f.brightness;
  photo.contrast = f.contrast;
  photo.sharpness = f.sharpness;
  photo.effect = f.effect;
  photo.commentStyle = f.commentStyle;
  if (zoom) *zoom = z;
  return true;
}

bool LmkEditsFromFile::readLmkEdits(const std::string& lmkFile, const Bitmap& source,
                                    DisplayedPhoto& photo) {
  error_.clear();
  // Without a width callback the width is 0; the error is cleared first, so lastError holds only
  // this read's reason.
  return ReadLmkEdits(lmkFile, source, viewWidth_ ? viewWidth_() : 0, photo, &zoom_, &error_);
}

}  // namespace lumika
