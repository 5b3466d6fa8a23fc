#pragma once
// The content of a Lumika-format file (".lmk"): fourteen lines of text that other tools write
// beside a source photo, carrying the edits it is shown with. This program only reads them.
//
//   1 -            2 comment      3 rotation     4 zoomed ("1")   5 magnification factor
//   6 centre x     7 centre y     8 brightness   9 contrast      10 sharpness
//  11 effect      12 comment style               13, 14 -
#include <cstdint>
#include <optional>
#include <string>

namespace lumika {

struct LmkFile {
  std::string comment;             // at most 255 bytes in the file's own encoding
  uint8_t rotation = 0;            // 0 none, 1 right 90, 2 180, 255 left 90
  bool zoomed = false;             // show magnified
  double magnificationFactor = 1;  // the magnified photo's width in view widths
  int zoomCentreX = -1;            // in pixels of the rotated photo; -1 = its middle
  int zoomCentreY = -1;
  int brightness = 0;  // added to every channel
  int contrast = 256;  // in 1/256 units
  int sharpness = 0;   // a sharpness level; 0 = the global one
  int effect = 0;      // a colour effect; 0 = the global one
  int commentStyle = 0;

  bool operator==(const LmkFile&) const = default;
};

// How much of the file a reader relies on. The thumbnail reads up to the sharpness (line 10)
// and passes over the rest; the view reads up to the comment style (line 12). Lines 13 and 14
// are never interpreted.
enum class LmkUse { kThumbnail, kView };

struct LmkRead {
  std::optional<LmkFile> file;  // empty when the file cannot be used
  std::string error;            // why, naming the file (and the line)
  bool ok() const { return file.has_value(); }
};

// Reads a Lumika-format file: CP932 text (UTF-8 with a byte-order mark also), lines ended by
// CR LF or LF alone. The lines the use relies on must be there; lines 3 and 6 onwards must
// hold integers and line 5 a decimal number when the photo is zoomed. Anything else is a
// failure value, never an exception.
LmkRead readLmkFile(const std::string& path, LmkUse use);

// The sharpness level a thumbnail is sharpened with: the file's level, with 1 to 7 taken as
// 8, or the global level when the file says 0.
int thumbnailSharpness(const LmkFile& file, int globalSharpness);

// How the view magnifies a zoomed Lumika-format photo: source pixels per view pixel, the
// percentage shown, and the zoom centre inside the photo.
struct LmkZoom {
  double scale = 1;
  int magnification = 100;
  int centreX = -1;
  int centreY = -1;
};

// For a source photo of sourceWidth x sourceHeight shown turned by the file's rotation in a
// view viewWidth wide: the file's factor gives the percentage, which keeps to 400, 800 or 1600
// between those steps; a magnified photo of more than 50,000,000 pixels is shown 80 view pixels
// wide instead. A centre beyond the photo moves to its middle.
LmkZoom lmkZoom(const LmkFile& file, int sourceWidth, int sourceHeight, int viewWidth);

}  // namespace lumika
