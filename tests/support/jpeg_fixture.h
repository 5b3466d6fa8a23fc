#pragma once
// Real JPEG files for tests, made with libjpeg's compressor, and libjpeg's own decoding of
// them as the reference.
#include <string>

#include "core/viewing/bitmap.h"

namespace lumika::test {

struct JpegOptions {
  int quality = 90;
  bool progressive = false;
  bool grayscale = false;  // one channel: the green of the picture
  bool subsample = true;   // 4:2:0 chroma (else 4:4:4)
  std::string exifTiff;    // when set, an APP1 "Exif" segment with these bytes comes first
  int restartRows = 0;     // a restart marker after every this many MCU rows (0: none)
  int restartMcus = 0;     // a restart marker after every this many MCUs (0: none)
  int lumaH = 0, lumaV = 0;  // the luma's sampling factors when set (4:2:2: 2 x 1)
};

// One kind of photo for a table of cases: its name, size and how it is written.
struct JpegKind {
  const char* name;
  int width, height;
  JpegOptions options;
};

// A picture with gradients and edges, so that decoding faults show.
Bitmap testPicture(int width, int height);

// The JPEG file of picture.
std::string makeJpeg(const Bitmap& picture, const JpegOptions& options = {});

// A CMYK JPEG as Adobe software writes it: inverted ink values (255 = no ink) and an Adobe
// marker. cmyk holds 4 bytes per pixel, row after row.
std::string makeCmykJpeg(int width, int height, const std::string& cmyk);

// libjpeg's decoding of the file to RGB (slow integer DCT, fancy upsampling), as a bitmap.
Bitmap referenceDecode(const std::string& jpeg);

}  // namespace lumika::test
