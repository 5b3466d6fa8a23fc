/*
 * Maps a file name's extension to a CameraKind by looking it up in fixed tables of lower-case
 * extensions with their dot. kTiffRaw is a subset of kRaw, checked separately through
 * isTiffRawExtension.
 */
#include "core/library/camera_kinds.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace lumika {

namespace {

constexpr std::string_view kRaw[] = {".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf",
                                     ".sr2", ".raf", ".orf", ".rw2", ".pef", ".dng", ".srw",
                                     ".x3f", ".3fr", ".iiq", ".erf", ".mef", ".mos"};
constexpr std::string_view kHeif[] = {".heic", ".heif", ".hif"};
constexpr std::string_view kVideo[] = {".mp4", ".m4v", ".mts", ".m2ts", ".3gp"};
constexpr std::string_view kOtherImage[] = {".png", ".gif", ".webp", ".avif", ".jxl"};
// Canon's CR3 is an ISO media file, CRW a CIFF heap, RAF and X3F have headers of their own,
// IIQ puts its own block before the TIFF one.
constexpr std::string_view kTiffRaw[] = {".cr2", ".nef", ".nrw", ".arw", ".srf",
                                         ".sr2", ".orf", ".rw2", ".pef", ".dng",
                                         ".srw", ".3fr", ".erf", ".mef", ".mos"};

// A linear search; each table holds at most twenty entries.
template <size_t N>
bool among(const std::string_view (&list)[N], std::string_view ext) {
  return std::find(std::begin(list), std::end(list), ext) != std::end(list);
}

}  // namespace

CameraKind cameraKindOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return CameraKind::kNone;
  std::string ext = name.substr(dot);
  // The longest listed extensions, such as ".m2ts" or ".heic", are five characters with the dot.
  // Anything longer cannot match and is rejected before lowering.
  if (ext.size() > 5) return CameraKind::kNone;
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (among(kRaw, ext)) return CameraKind::kRaw;
  if (among(kHeif, ext)) return CameraKind::kHeif;
  if (among(kVideo, ext)) return CameraKind::kVideo;
  if (among(kOtherImage, ext)) return CameraKind::kOtherImage;
  return CameraKind::kNone;
}

// No lowering happens here, so the caller passes a lower-case extension with its dot; ".DNG" would
// give false.
bool isTiffRawExtension(const std::string& lowerExt) { return among(kTiffRaw, lowerExt); }

}  // namespace lumika
