#pragma once
// The kinds of file that today's cameras and phones write beside their JPEGs: RAW files,
// HEIF photos, video in MP4 and MPEG transport streams, and other image formats.
#include <string>

namespace lumika {

enum class CameraKind { kNone, kRaw, kHeif, kVideo, kOtherImage };
inline constexpr int kCameraKindCount = 5;

// By the file's whole extension, ignoring case ("IMG_0001.CR2" is kRaw, "a.heic" kHeif).
CameraKind cameraKindOf(const std::string& name);

// A RAW kind built on a TIFF structure (header at offset 0, IFD0 holding Make, Model,
// Orientation and the Exif directory): its Exif can be read like a TIFF file's. lowerExt is the
// lower-cased extension with its dot.
bool isTiffRawExtension(const std::string& lowerExt);

}  // namespace lumika
