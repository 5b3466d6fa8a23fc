#pragma once
// The photo in the view: where it came from and which list entry it is.
#include <string>

namespace lumika {

struct DisplayedPhoto {
  std::string folder;    // the folder (or archive location) it was listed in
  std::string fileName;  // empty = no photo displayed
  int listIndex = 0;     // its entry in the PhotoList, 0 = none

  bool shown() const { return !fileName.empty(); }
};

}  // namespace lumika
