/*
 * Converts the save choices between their stored settings form and the form's working copy, and
 * derives from them the proposed file name, the dialog title and the part of the view to save.
 * saveRegionOf chooses the whole magnified photo, the full view in panorama mode, or the view with
 * equal margins cut from each side.
 */
#include "core/viewing/save_options.h"

namespace lumika {

SaveOptions saveOptionsOf(const AppSettings& s) {
  // A stored format other than BMP (a 3, say) is JPEG, as the form shows it, and is written
  // back as 1 when the form is confirmed.
  return {s.saveFormat == 2 ? 2 : 1, s.jpegQualityStep, s.saveExif == 1, s.saveUpperCaseExt == 1,
          s.saveComment == 1, s.saveWholeZoom == 1};
}

void storeSaveOptions(const SaveOptions& o, AppSettings& s) {
  s.saveFormat = static_cast<uint8_t>(o.format);
  s.jpegQualityStep = static_cast<uint8_t>(o.qualityStep);
  s.saveExif = o.attachExif ? 1 : 0;
  s.saveUpperCaseExt = o.upperCaseExt ? 1 : 0;
  s.saveComment = o.includeComment ? 1 : 0;
  s.saveWholeZoom = o.wholeZoomedPhoto ? 1 : 0;
}

void recommendSaveOptions(SaveOptions& o) {
  o.format = 1;
  o.qualityStep = 8;
  o.attachExif = true;
  o.upperCaseExt = false;
}

std::string qualityStepCaption(int step) {
  static const char* const kDigits[] = {"０", "１", "２", "３", "４",
                                        "５", "６", "７", "８", "９"};
  const std::string number = step >= 0 && step <= 9 ? kDigits[step] : std::to_string(step);
  return "画質" + number + "→";
}

std::string saveSuffix(int format, bool upperCase) {
  if (format == 2) return upperCase ? "_S.BMP" : "_s.bmp";
  return upperCase ? "_S.JPG" : "_s.jpg";
}

std::string proposedSaveName(const std::string& displayedName, const std::string& suffix) {
  const size_t slash = displayedName.rfind('/');
  const std::string name =
      slash == std::string::npos ? displayedName : displayedName.substr(slash + 1);
  // Only the last dot after the last slash starts the extension: "a/IMG.x.jpg" with "_s.jpg" gives
  // "IMG.x_s.jpg"; a name without a dot is kept whole.
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + suffix;
}

std::string saveDialogTitle(const std::string& suffix, bool wholeZoom) {
  // The last four characters, ".jpg" of "_s.jpg"; the suffix must have at least four.
  const std::string shortName = suffix.substr(suffix.size() - 4);
  return (wholeZoom ? "表示中の状態（表示倍率）で写真全体を保存（ファイル名の「"
                    : "表示中のサイズ・状態で写真を保存（ファイル名の「") +
         shortName + "」は省略できます）";
}

SaveRegion withBarsKept(const SaveViewState& v) {
  return {false, 0, 0, v.viewWidth, v.viewHeight};
}

SaveRegion saveRegionOf(const SaveViewState& v, bool wholeZoomedPhoto) {
  if (wholeZoomedPhoto && v.zoomed && v.panoramaMode == 0)
    return {true, 0, 0, v.zoomedWidth, v.zoomedHeight};
  if (v.panoramaMode != 0) return withBarsKept(v);
  int left, top;
  if (v.zoomed) {
    // Centred: a view 800 wide showing a 500-wide photo gives left 400 - 250 = 150 and width 800 -
    // 300 = 500; a photo as wide as the view or wider gives 0.
    left = v.zoomedWidth < v.viewWidth ? v.viewWidth / 2 - v.zoomedWidth / 2 : 0;
    top = v.zoomedHeight < v.viewHeight ? v.viewHeight / 2 - v.zoomedHeight / 2 : 0;
  } else {
    left = v.fit.leftMargin;
    top = v.fit.topMargin;
  }
  return {false, left, top, v.viewWidth - 2 * left, v.viewHeight - 2 * top};
}

}  // namespace lumika
