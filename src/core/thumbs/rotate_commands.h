#pragma once
// Turning the displayed photo by 90 degrees ("右９０°回転 ［２］", "左９０°回転 ［１］",
// the buttons 右回 and 左回) and releasing all its edits ("全ての編集を解除"). The turn of a
// photo of a configured folder is kept in its side file in the thumbnail cache.
#include <array>
#include <cstdint>
#include <string>

#include "core/library/displayed_photo.h"
#include "core/library/photo_list.h"
#include "core/services/prompter.h"

namespace lumika {

// Rotation codes after a turn: right 0 -> 1 -> 2 -> 255 -> 0, left the other way.
uint8_t turnedRight(uint8_t rotation);
uint8_t turnedLeft(uint8_t rotation);

// The zoom centre of a photo shown width x height before the turn, turned with it:
// right (x, y) -> (height - 1 - y, x), left (x, y) -> (y, width - 1 - x).
void turnZoomCentre(int& x, int& y, int width, int height, bool right);

// What the commands need from the windows.
class RotateHost {
 public:
  virtual ~RotateHost() = default;
  virtual bool panoramaMode() const = 0;
  // The strip shows the listed photos' thumbnails again (the turned one is made anew).
  virtual void refreshStrip() = 0;
  // Renders the displayed photo again; afterRotation when it is shown magnified.
  virtual void rerender(bool afterRotation) = 0;
  virtual void setBusy(bool busy) = 0;
  // The platform's standard error box.
  virtual void showError(const std::string& text) = 0;
};

struct RotateContext {
  PhotoList& list;
  Prompter& prompter;
  DisplayedPhoto& displayed;
  RotateHost& host;
  std::string thumbDir;                  // DataDir/Thumbnail
  std::array<std::string, 4> slotRoots;  // roots of configured folders 1..3 ([0] unused)
  int sourceWidth = 0;                   // the decoded photo, before any turn
  int sourceHeight = 0;
  // Photos start turned by their Exif Orientation: turning one back to its stored pixels
  // keeps "0" in its side file.
  bool exifRotation = false;
};

inline const MessageLines kPanoramaEditLines = {
    "現在パノラマモードになっていますので", "画像の編集はできません。",
    "編集したい写真をダブルクリックしたのち", "編集をおこなってください。"};
inline const MessageLines kReleaseAllEditsLines = {
    "このメニューは、現在表示されている写真の", "回転情報など全ての編集を解除して",
    "表示しなおします。"};

// Turns the displayed photo. False when nothing turned: no photo, panorama mode (explained),
// or a side file that could not be written or removed (the error box; the view stays as it
// was and the stored rotation is unchanged).
bool RotateRight(RotateContext& context);
bool RotateLeft(RotateContext& context);

// Shows the displayed photo without rotation, tone, sharpness or effect of its own; the
// comment stays, and so does the stored rotation for the next time it is shown.
void ReleaseAllEdits(RotateContext& context);

}  // namespace lumika
