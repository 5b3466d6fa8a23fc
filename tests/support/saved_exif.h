#pragma once
// Photos with a camera's Exif block (Orientation, PixelXDimension, PixelYDimension) for the
// tests of saving, and reading those three entries back from a saved file: with this
// program's own parser always, with exiftool when it is installed.
#include <cstdint>
#include <optional>
#include <string>

namespace lumika::test {

// A TIFF block: IFD0 with Orientation (SHORT), an Exif directory with PixelXDimension (SHORT,
// as many cameras write it) and PixelYDimension (LONG).
std::string cameraExifTiff(bool bigEndian, uint16_t orientation, uint16_t pixelX,
                           uint32_t pixelY);

// One entry as the file holds it.
struct ExifEntryValue {
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t value = 0;  // SHORT: the first two bytes of the value field
};

struct SavedExif {
  bool found = false;  // the file has an Exif APP1 segment
  bool littleEndian = false;
  std::optional<ExifEntryValue> orientation, pixelX, pixelY;
};

SavedExif readSavedExif(const std::string& jpegPath);

// exiftool's numeric value of a tag ("-n"), or nullopt when it is not installed or finds none.
bool exiftoolInstalled();
std::optional<std::string> exiftoolValue(const std::string& path, const std::string& tag);

}  // namespace lumika::test
