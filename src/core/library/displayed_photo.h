#pragma once
// The photo in the view: where it came from, which list entry it is, and the edits it is
// shown with (neutral for a plain file; a Lumika-format file carries its own).
#include <cstdint>
#include <string>

namespace lumika {

struct DisplayedPhoto {
  std::string fileName;  // the entry name as listed; empty = no photo displayed
  std::string folder;    // the folder (or archive location) it was listed in
  int folderSlot = 0;    // 0 other folder, 1..3 configured folder
  int listIndex = 0;     // its entry in the PhotoList, 0 = none
  uint8_t rotation = 0;  // 0 none, 1 right 90, 2 180, 255 left 90
  std::string comment;
  int commentStyle = 0;
  int brightness = 0;  // added to every channel
  int contrast = 256;  // in 1/256 units
  int sharpness = 0;   // 0 = the global level
  int effect = 0;      // 0 = the global effect
  bool zoomed = false;
  int zoomCentreX = -1;
  int zoomCentreY = -1;

  bool shown() const { return !fileName.empty(); }
  // Back to the neutral edits of a plain file.
  void resetEdits() {
    comment.clear();
    commentStyle = 0;
    brightness = 0;
    contrast = 256;
    sharpness = 0;
    effect = 0;
    zoomed = false;
    zoomCentreX = zoomCentreY = -1;
  }
};

}  // namespace lumika
