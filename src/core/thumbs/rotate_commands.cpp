#include "core/thumbs/rotate_commands.h"

#include "core/library/exif_orientation.h"
#include "core/library/lmk_path.h"
#include "core/services/problem_text.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/rotation_side_file.h"

namespace lumika {

namespace {

bool swapsAxes(uint8_t rotation) { return rotation == 1 || rotation == 255; }

// The side file and the cached thumbnail follow the new rotation; false (with the error shown)
// when the cache cannot be changed.
bool storeRotation(RotateContext& c, uint8_t rotation) {
  const DisplayedPhoto& photo = c.displayed;
  if (photo.folderSlot < 1 || photo.folderSlot > 3) return true;
  const std::string cacheFile =
      cacheFilePath(c.thumbDir, photo.folderSlot, c.slotRoots[static_cast<size_t>(photo.folderSlot)],
                    photo.folder, photo.fileName);
  if (cacheFile.empty()) return true;  // no cache: nothing is kept
  // Turned back to its stored pixels, a photo that its camera turns keeps "0" so that it is
  // not turned again the next time.
  const bool keepZero = rotation == 0 && c.exifRotation &&
                        lowerExtension(photo.fileName) != ".lmk" &&
                        exifRotation(joinPath(photo.folder, photo.fileName)) != 0;
  std::string error;
  // The thumbnail goes first: when the side file then fails, the old one still holds.
  const bool stored =
      removeCacheFile(cacheFile, &error) &&
      (rotation != 0 || keepZero ? writeSideFile(sideFilePath(cacheFile), rotation, &error)
                                 : removeCacheFile(sideFilePath(cacheFile), &error));
  if (!stored) c.host.showError("回転情報を保存できません。\n" + withJapaneseErrnoReasons(error));
  return stored;
}

bool rotate(RotateContext& c, bool right) {
  DisplayedPhoto& photo = c.displayed;
  if (!photo.shown()) return false;
  if (c.host.panoramaMode()) {
    c.prompter.ShowMessageLines(kPanoramaEditLines);
    return false;
  }
  const uint8_t rotation = right ? turnedRight(photo.rotation) : turnedLeft(photo.rotation);
  if (!storeRotation(c, rotation)) return false;

  if (photo.zoomed) {
    const bool swapped = swapsAxes(photo.rotation);
    turnZoomCentre(photo.zoomCentreX, photo.zoomCentreY,
                   swapped ? c.sourceHeight : c.sourceWidth,
                   swapped ? c.sourceWidth : c.sourceHeight, right);
  }
  photo.rotation = rotation;
  if (photo.folder == c.list.currentFolder && photo.listIndex >= 1 &&
      photo.listIndex <= c.list.count()) {
    PhotoEntry& entry = c.list.entry(photo.listIndex);
    entry.thumbReady = false;
    entry.rotation = rotation;
    entry.rotationChosen = true;
    c.host.refreshStrip();
  }
  c.host.setBusy(true);
  c.host.rerender(photo.zoomed);
  c.host.setBusy(false);
  return true;
}

}  // namespace

uint8_t turnedRight(uint8_t rotation) {
  switch (rotation) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 255;
    default: return 0;
  }
}

uint8_t turnedLeft(uint8_t rotation) {
  switch (rotation) {
    case 0: return 255;
    case 255: return 2;
    case 2: return 1;
    default: return 0;
  }
}

void turnZoomCentre(int& x, int& y, int width, int height, bool right) {
  const int oldX = x, oldY = y;
  if (right) {
    x = height - 1 - oldY;
    y = oldX;
  } else {
    x = oldY;
    y = width - 1 - oldX;
  }
}

bool RotateRight(RotateContext& context) { return rotate(context, true); }
bool RotateLeft(RotateContext& context) { return rotate(context, false); }

void ReleaseAllEdits(RotateContext& c) {
  DisplayedPhoto& photo = c.displayed;
  if (!photo.shown()) {
    c.prompter.ShowMessageLines(kReleaseAllEditsLines);
    return;
  }
  if (c.host.panoramaMode()) {
    MessageLines lines = kReleaseAllEditsLines;
    lines.push_back("パノラマモード時には、使用できません。");
    c.prompter.ShowMessageLines(lines);
    return;
  }
  photo.rotation = 0;
  photo.brightness = 0;
  photo.contrast = 256;
  photo.sharpness = 0;
  photo.effect = 0;
  // Rendered plainly, so a magnified photo is shown whole again.
  photo.zoomed = false;
  photo.zoomCentreX = photo.zoomCentreY = -1;
  c.host.setBusy(true);
  c.host.rerender(false);
  c.host.setBusy(false);
}

}  // namespace lumika
