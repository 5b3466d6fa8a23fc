#pragma once
// The facts of the information bar, read from the file: its size, and for JPEG and TIFF files
// the camera's Exif data (maker, model, firmware, shooting date, exposure).
#include <cstdint>
#include <string>

#include "core/library/exif_date.h"

namespace lumika {

// Where the Exif block of a JPEG lies and where three of its entries sit, for copying the
// block into a saved photo with corrected values. 0 everywhere = none. The offsets are file
// offsets (for a TIFF file too, whose header is at 0).
struct ExifRecord {
  uint64_t app1Offset = 0;        // the APP1 segment's marker: 2 when it is the first segment
  uint32_t app1Length = 0;        // the APP1 segment's length field
  uint64_t pixelXEntry = 0;       // offset of the type field of PixelXDimension
  uint64_t pixelYEntry = 0;       // ... of PixelYDimension
  uint64_t orientationEntry = 0;  // ... of Orientation
  bool operator==(const ExifRecord&) const = default;
};

// The label texts (UTF-8). An empty text leaves its label empty.
struct PhotoInfo {
  std::string fileSize;    // "[2730KB]", right-aligned with leading spaces ("  [51KB]")
  std::string maker;       // "(Canon)"; empty when the file names no maker
  std::string camera;      // model + firmware part: "PowerShot S40 [v1.01]"
  std::string date;        // "YY/MM/DD"
  std::string time;        // "hh:mm:ss"
  bool dateFound = false;  // the file name label makes room for the date
  std::string satsuei;     // aperture, shutter and ISO: "F9.5 1/1000 ISO200"
  std::string strobe;      // "★" when the flash fired
  std::string satsuei2;    // exposure compensation, focal length, sharpness: "(+0.3EV) 5.6mm Soft"
  ExifRecord exif;
};

struct PhotoInfoResult {
  PhotoInfo info;
  std::string error;  // not empty: the file could not be read, or a read fell outside it
  bool ok() const { return error.empty(); }
};

// Reads the information of the file at path. JPEG files (".jpg", ".jpe", ".jpeg") are read
// from the Exif APP1 segment among their leading application segments (findExifSegment);
// TIFF files (".tif", ".tiff") from their own first directory, the one their header names;
// other files give only the size.
//
// Numbers with one decimal are rounded half away from zero on the exact fraction (0.25 gives
// "0.3", -0.25 "-0.3"); a value that rounds to zero has no minus sign. Texts from the file end
// at their first zero byte and are read up to 1024 bytes; an Exif IFD0 naming more than 16
// different Exif directories has the further ones ignored (repeats of one cost nothing).
PhotoInfoResult readPhotoInfo(const std::string& path);

// The same over any byte source holding a file of fileSize bytes, whose lower-cased extension
// (first 5 characters, dot included) is ext.
PhotoInfoResult readPhotoInfo(const ByteReader& reader, uint64_t fileSize, const std::string& ext);

// The size label text of a file of this many bytes.
std::string fileSizeText(uint64_t bytes);

}  // namespace lumika
