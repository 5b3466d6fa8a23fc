/*
 * Renders a decoded photo ahead into view_ (with buffer_ as RenderPhoto's scratch), sharpens it
 * when the render was high quality, then records path, settings and output under the mutex. holds
 * compares a request against that record. takeInto copies the view out and gives the held view up.
 * The mutex guards only the record and made_; the render itself runs unlocked.
 */
#include "core/viewing/view_made_ahead.h"

#include <cstring>
#include <utility>

#include "core/viewing/sharpness.h"

namespace lumika {

ViewSettings viewSettingsOf(const DisplayedPhoto& photo, int viewWidth, int viewHeight,
                            bool wideMode, int qualityMode, int globalEffect, int sharpnessLevel) {
  return {photo.rotation, photo.brightness, photo.contrast,  photo.effect,
          photo.sharpness, viewWidth,       viewHeight,      wideMode,
          qualityMode,    globalEffect,     sharpnessLevel};
}

void ViewMadeAhead::make(const std::string& path, const Bitmap& decoded,
                         const ViewSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    // Cleared before view_ and buffer_ are rewritten unlocked, so holds and takeInto find no view
    // while the render runs.
    made_ = false;
  }
  DisplayedPhoto photo;
  photo.rotation = settings.rotation;
  photo.brightness = settings.brightness;
  photo.contrast = settings.contrast;
  photo.effect = settings.effect;
  photo.sharpness = settings.sharpness;
  const RenderInput in{decoded,          photo, settings.viewWidth, settings.viewHeight, 0, 0,
                       settings.wideMode, settings.qualityMode, settings.globalEffect};
  // On a failed resize, or when nothing is drawn, made_ stays false and no view is held.
  if (!view_.resize(settings.viewWidth, settings.viewHeight)) return;
  const RenderOutput out = RenderPhoto(in, view_, buffer_);
  if (!out.drawn) return;
  if (out.highQuality)
    ApplySharpness(view_, 0, 0, settings.viewWidth, settings.viewHeight, settings.sharpnessLevel);
  std::lock_guard lock(mutex_);
  path_ = path;
  settings_ = settings;
  out_ = out;
  made_ = true;
}

bool ViewMadeAhead::holds(const std::string& path, const ViewSettings& settings) const {
  std::lock_guard lock(mutex_);
  return made_ && path_ == path && settings_ == settings;
}

RenderOutput ViewMadeAhead::takeInto(Bitmap& target, Bitmap& viewBuffer) {
  std::lock_guard lock(mutex_);
  // A target smaller than the view gets nothing drawn and keeps the held view.
  if (!made_ || target.width() < view_.width() || target.height() < view_.height()) return {};
  made_ = false;
  const size_t rowBytes = static_cast<size_t>(view_.width()) * 3;
  for (int y = 0; y < view_.height(); ++y)
    std::memcpy(target.row(y), view_.row(y), rowBytes);
  // Hands the caller buffer_ and keeps the caller's memory for the next make.
  if (out_.usedViewBuffer) std::swap(viewBuffer, buffer_);
  return out_;
}

}  // namespace lumika
