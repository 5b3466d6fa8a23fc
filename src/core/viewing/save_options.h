#pragma once
// The choices of saving the displayed photo, the name proposed for the new file, the save
// dialog's title and the part of the view that is saved.
#include <string>

#include "core/settings/app_settings.h"
#include "core/viewing/fit_info.h"

namespace lumika {

struct SaveOptions {
  int format = 1;  // 1 JPEG, 2 BMP
  int qualityStep = 8;  // 1..10: JPEG quality step x 5 + 50
  bool attachExif = true;
  bool upperCaseExt = false;
  bool includeComment = true;
  bool wholeZoomedPhoto = false;
  bool operator==(const SaveOptions&) const = default;
};

SaveOptions saveOptionsOf(const AppSettings& settings);
void storeSaveOptions(const SaveOptions& options, AppSettings& settings);
// The recommended choices (推奨設定): JPEG, quality step 8, Exif on, lower-case extension.
void recommendSaveOptions(SaveOptions& options);

inline int jpegQuality(int qualityStep) { return qualityStep * 5 + 50; }
// The caption of the quality bar: "画質" + the step as a full-width digit + "→"; 10 is "10".
std::string qualityStepCaption(int qualityStep);

// "_s.jpg", "_S.JPG", "_s.bmp" or "_S.BMP".
std::string saveSuffix(int format, bool upperCase);
// The displayed file's name without its extension, followed by the suffix.
std::string proposedSaveName(const std::string& displayedName, const std::string& suffix);
// The save dialog's title; the whole-zoom title when the whole magnified photo is saved.
std::string saveDialogTitle(const std::string& suffix, bool wholeZoom);

// How the view shows the photo, as far as the saved part depends on it.
struct SaveViewState {
  int viewWidth = 0, viewHeight = 0;
  int panoramaMode = 0;
  bool zoomed = false;
  int zoomedWidth = 0, zoomedHeight = 0;  // the magnified photo
  FitInfo fit;                            // the last render of a photo that is not zoomed
};

// The part saved: the whole magnified photo, or the view from (left, top) to
// (viewWidth - left, viewHeight - top).
struct SaveRegion {
  bool wholeZoom = false;
  int left = 0, top = 0;
  int width = 0, height = 0;
  bool hasBars() const { return !wholeZoom && (left != 0 || top != 0); }
};

// The region with the black bars cut; keepBars gives the whole view instead.
SaveRegion saveRegionOf(const SaveViewState& view, bool wholeZoomedPhoto);
SaveRegion withBarsKept(const SaveViewState& view);

}  // namespace lumika
