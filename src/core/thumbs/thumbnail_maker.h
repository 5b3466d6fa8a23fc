#pragma once
// Making the 80x60 thumbnail of one photo file: archive members extracted and removed again,
// Lumika-format files resolved to their source with their rotation, zoom, tone and
// sharpness, the reduced decode, the fit or zoomed window, and the sharpening. It touches no
// list, cache or window, so worker threads may run it side by side (each with its own
// workspace); what the result means for the list is decided by the caller.
#include <cstdint>
#include <string>

#include "core/plugins/spis.h"
#include "core/viewing/bitmap.h"

namespace lumika {

struct ThumbnailRequest {
  std::string path;          // the photo; may name a member of a ZIP archive (archive\inner\name)
  uint8_t rotation = 0;      // the rotation recorded for the photo
  int globalSharpness = 12;  // the sharpness setting, for Lumika-format files that follow it
  bool pluginTif = false;    // a plug-in claims ".tif"
  const TSPIs* plugins = nullptr;  // the loaded plug-ins (null: none)
  std::string tempDir;       // where archive members are extracted
};

enum class ThumbnailStatus {
  kMade,            // image holds the thumbnail
  kMissing,         // no photo: a missing file, a broken archive, a missing source
  kCompressedTiff,  // a compressed TIFF that neither the own reader nor a plug-in reads
  kDecoderFailed,   // error tells why
};

struct ThumbnailOutcome {
  ThumbnailStatus status = ThumbnailStatus::kMissing;
  Bitmap image;                   // 80x60 when made
  bool fromArchive = false;       // the photo was extracted from an archive
  bool missingJpegStart = false;  // a ".jpg" without the JPEG start marker (read another way)
  std::string badArchive;         // an archive that is no readable ZIP file
  std::string error;              // the decoder's error
  int t = 0, u = 0;               // the decoded photo's size after rotation
  int jpegDenominator = 0;        // 1, 2 or 4 when decoded as JPEG

  bool made() const { return status == ThumbnailStatus::kMade; }
  // Small photos of plain folders are quick to make again and are not kept.
  bool worthCaching() const { return made() && (fromArchive || t >= 80 || u >= 60); }
  // The list entry is marked unreadable.
  bool unreadable() const { return !made() || missingJpegStart; }
  // The change watcher's reports are ignored from now on, and the strips redrawn.
  bool decoderTrouble() const {
    return missingJpegStart || status == ThumbnailStatus::kCompressedTiff ||
           status == ThumbnailStatus::kDecoderFailed;
  }
};

// Scratch memory kept from one thumbnail to the next (one per thread).
struct ThumbnailWorkspace {
  Bitmap decoded;
};

ThumbnailOutcome makeThumbnail(const ThumbnailRequest& request, ThumbnailWorkspace& workspace);

}  // namespace lumika
