#pragma once
// RAW files for tests: DNG files written byte by byte, as a camera writes them. IFD0 holds the
// camera's tags (Make, Model, Orientation, the DNG version and colour data, the Exif directory)
// and the embedded JPEG preview as its image; its sub-directory holds the sensor's data: a
// colour filter array (RGGB) of 16-bit samples, uncompressed.
#include <cstdint>
#include <string>
#include <vector>

namespace lumika::test {

struct DngOptions {
  int width = 64;  // the sensor's size, even
  int height = 48;
  // The preview JPEG (a file's bytes); none when empty: IFD0 then holds a small uncompressed
  // RGB thumbnail instead, as some cameras write.
  std::string previewJpeg;
  // The preview's length as IFD0 records it, when not its true length (a file cut by a faulty
  // writer).
  uint32_t previewRecordedLength = 0;
  // A second, smaller JPEG that IFD0 names as its JPEGInterchangeFormat, written before the
  // preview (none when empty).
  std::string thumbnailJpeg;
  int orientation = 1;               // Exif Orientation of IFD0
  std::string make = "Lumika";       // IFD0 Make
  std::string model = "TestCam";     // IFD0 Model
  std::string dateTaken;             // Exif DateTimeOriginal "YYYY:MM:DD hh:mm:ss", none when empty
  uint32_t exposureDenominator = 0;  // Exif ExposureTime 1/n, none when 0
  uint32_t fNumberTenths = 0;        // Exif FNumber in tenths, none when 0
};

// The sensor's samples the file holds: a scene of colour ramps and edges seen through an
// RGGB filter, 12 bits.
std::vector<uint16_t> dngSensorSamples(int width, int height);

// The bytes of a DNG file.
std::string makeDng(const DngOptions& options);

}  // namespace lumika::test
