#pragma once
// The thumbnails of the photo list: read from the cache of the configured folders, made when
// missing, kept per list index for the whole run.
//
// The strips ask thumbnailFor(index) for each entry they draw; it loads the thumbnail when
// the entry's thumbReady is clear (every scan clears it) and returns the 80x60 bitmap.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/library/photo_list.h"
#include "core/thumbs/thumbnail_maker.h"
#include "core/viewing/bitmap.h"

namespace lumika {

// What the cache needs from the windows. Each does nothing unless the host overrides it.
class ThumbnailHost {
 public:
  virtual ~ThumbnailHost() = default;
  virtual void setBusyCursor(bool on) {}  // hourglass on (true) and off
  virtual void redrawStrips() {}          // after a photo failed to decode
  // The platform's standard error box, with a decoder's error or a failed cache write.
  virtual void showError(const std::string& text) {}
  // The standard message box for an archive that is no ZIP file (the window is repainted
  // before and after it).
  virtual void showArchiveMessage(const std::string& line) {}
};

// Settings of the run that generation reads; the owner keeps them current.
struct ThumbnailSettings {
  std::string thumbDir;                  // DataDir/Thumbnail
  std::string tempDir;                   // DataDir/Temp
  std::array<std::string, 4> slotRoots;  // roots of configured folders 1..3 ([0] unused)
  int globalSharpness = 12;
  bool pluginTif = false;
  bool slideshowRunning = false;  // no hourglass during a slideshow
  // Photos without a rotation of their own start turned by their Exif Orientation.
  bool exifRotation = false;
};

// Whose thumbnail is made: an entry of the photo list, or (for the favorites window) one of
// its own entries.
class ThumbnailTarget {
 public:
  virtual ~ThumbnailTarget() = default;
  virtual std::string sourcePath(int index) const = 0;
  virtual uint8_t rotation(int index) const = 0;
  virtual void setUnreadable(int index) = 0;
  virtual Bitmap& thumbnail(int index) = 0;
};

class ThumbnailCache {
 public:
  // The host, when given, outlives the cache.
  explicit ThumbnailCache(PhotoList& list, ThumbnailHost* host = nullptr);

  ThumbnailSettings settings;

  // The thumbnail of entry index (1..count), loaded first when it is not ready.
  const Bitmap& thumbnailFor(int index);
  // The bitmap of an index as it is (empty before its first use).
  const Bitmap& bitmap(int index) const;

  // Makes the thumbnail of entry index current: from the cache file when there is one (a
  // damaged one is made again), black for an unreadable entry, else generated. Reads the
  // rotation from the side file first (or, without one, from the photo's Exif Orientation when
  // that is asked for and the user has not turned the photo).
  void loadThumbnail(int index);

  // Decodes the photo of target's entry index and writes its thumbnail there; writes the
  // cache file at cachePath when it is not empty and the photo is worth keeping. Returns
  // false when nothing could be decoded.
  bool generateThumbnail(ThumbnailTarget& target, int index, const std::string& cachePath);

  // The two halves of generateThumbnail, for callers that run makeThumbnail on workers: the
  // request (on this thread), and the bookkeeping of its outcome (on this thread again).
  ThumbnailRequest requestFor(const ThumbnailTarget& target, int index) const;
  bool applyOutcome(ThumbnailTarget& target, int index, const std::string& cachePath,
                    ThumbnailOutcome& outcome);

  // The cache file of entry index of the list ("" for a folder outside the configured ones).
  std::string cachePathOf(int index) const;

  ThumbnailTarget& listTarget() { return listTarget_; }

 private:
  class ListTarget : public ThumbnailTarget {
   public:
    explicit ListTarget(ThumbnailCache& cache) : cache_(cache) {}
    std::string sourcePath(int index) const override;
    uint8_t rotation(int index) const override;
    void setUnreadable(int index) override;
    Bitmap& thumbnail(int index) override;

   private:
    ThumbnailCache& cache_;
  };

  Bitmap& slot(int index);
  void busy(bool on);

  PhotoList& list_;
  ThumbnailHost nullHost_;
  ThumbnailHost& host_;
  bool cacheWritesOff_ = false;  // a cache write failed this run
  ListTarget listTarget_{*this};
  // [index]: the bitmaps belong to the list's indices and survive every scan.
  std::vector<Bitmap> bitmaps_;
  ThumbnailWorkspace workspace_;
};

// Reads the rotation of a side file: the integer on its second line, 0 when it is no number
// or missing; nullopt when there is no side file.
std::optional<uint8_t> readSideFileRotation(const std::string& sideFile);

}  // namespace lumika
