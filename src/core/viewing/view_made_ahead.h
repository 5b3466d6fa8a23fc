#pragma once
// The next photo's view made ahead: rendered and sharpened on the decode-ahead thread right
// after the photo's decode, so that stepping to it only copies the finished view in. It is
// used only when the photo is shown exactly as it was made: same photo, same edits, same view
// size and modes.
#include <mutex>
#include <string>

#include "core/library/displayed_photo.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/render_photo.h"

namespace lumika {

// What a view depends on besides the photo's pixels.
struct ViewSettings {
  uint8_t rotation = 0;
  int brightness = 0;
  int contrast = 256;
  int effect = 0;
  int sharpness = 0;  // the photo's own
  int viewWidth = 0;
  int viewHeight = 0;
  bool wideMode = false;
  int qualityMode = 0;
  int globalEffect = 0;
  int sharpnessLevel = 0;  // the level the view is sharpened with
  bool operator==(const ViewSettings&) const = default;
};

// The settings of a single view of `photo` (edits from the photo, the rest from the caller).
ViewSettings viewSettingsOf(const DisplayedPhoto& photo, int viewWidth, int viewHeight,
                            bool wideMode, int qualityMode, int globalEffect, int sharpnessLevel);

class ViewMadeAhead {
 public:
  // On the decode-ahead thread: renders `decoded` (the photo at path) as RenderPhoto and
  // ApplySharpness would show it at origin 0,0.
  void make(const std::string& path, const Bitmap& decoded, const ViewSettings& settings);
  // True while the view of path with these settings is held.
  bool holds(const std::string& path, const ViewSettings& settings) const;
  // Copies the held view into target at 0,0 (sized by the caller as for RenderPhoto) and swaps
  // the picture before sharpening into viewBuffer, as RenderPhoto leaves it there; the view is
  // given up. Returns what RenderPhoto returned; nothing drawn when no view is held or the
  // target is too small for it.
  RenderOutput takeInto(Bitmap& target, Bitmap& viewBuffer);

 private:
  mutable std::mutex mutex_;  // guards what holds() reads against a make() under way
  std::string path_;
  ViewSettings settings_;
  bool made_ = false;
  Bitmap view_;
  Bitmap buffer_;
  RenderOutput out_;
};

}  // namespace lumika
