#pragma once
// The thumbnails of the photo list: read from the cache of the configured folders, made when
// missing, kept per list index for the whole run.
//
// The strips ask thumbnailFor(index) for each entry they draw; it loads the thumbnail when
// the entry's thumbReady is clear (every scan clears it) and returns the 80x60 bitmap.
//
// With workers started, thumbnails that must be made are made on the workers instead: the
// entry stays not ready (an empty bitmap) until its outcome has been applied on the window's
// thread, in the order the thumbnails were asked for, and the host is told it is ready.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/hook.h"
#include "core/library/photo_list.h"
#include "core/thumbs/thumbnail_maker.h"
#include "core/thumbs/thumbnail_workers.h"
#include "core/viewing/bitmap.h"

namespace lumika {

// What the cache needs from the windows. Each does nothing unless the host overrides it.
class ThumbnailHost {
 public:
  virtual ~ThumbnailHost() = default;
  virtual void setBusyCursor(bool on) {}  // hourglass on (true) and off
  virtual void redrawStrips() {}          // after a photo failed to decode
  // The platform's standard error box: a thumbnail that cannot be made (once per photo in a
  // run), a failed cache write (once in a run).
  virtual void showError(const std::string& text) {}
  // The photo at path is the one in the view: a load error there tells its problem already.
  virtual bool photoInView(const std::string& path) { return false; }
  // The standard message box for an archive that is no ZIP file (the window is repainted
  // before and after it).
  virtual void showArchiveMessage(const std::string& line) {}
  // The thumbnail of entry index, made on a worker, is ready to be painted.
  virtual void thumbnailReady(int index) {}
};

// Settings of the run that generation reads; the owner keeps them current.
struct ThumbnailSettings {
  std::string thumbDir;                  // DataDir/Thumbnail
  std::string tempDir;                   // DataDir/Temp
  std::array<std::string, 4> slotRoots;  // roots of configured folders 1..3 ([0] unused)
  int globalSharpness = 12;
  bool pluginTif = false;
  const TSPIs* plugins = nullptr;  // the loaded plug-ins (null: none)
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
  ~ThumbnailCache();

  ThumbnailSettings settings;

  // The thumbnail of entry index (1..count), loaded first when it is not ready. With workers,
  // an entry whose thumbnail is being made gives an empty bitmap.
  const Bitmap& thumbnailFor(int index);

  // Makes thumbnails on threads from now on (threads below 1: one per core). wake runs on a
  // worker whenever an outcome is ready; it must make the window's thread call
  // deliverFinished() soon.
  void startWorkers(int threads, std::function<void()> wake);
  // Lets the thumbnails being made finish (their outcomes are dropped) and makes the rest on
  // this thread again.
  void stopWorkers();
  // A new round of requests: the strips are about to ask for what they show now, so
  // thumbnails asked for earlier and not started yet are forgotten.
  void beginRequests();
  // Applies the outcomes that are ready, in the order they were asked for: the thumbnail,
  // the cache file, the error boxes; then tells the host. An outcome for an entry that has
  // changed meanwhile (a new scan) is dropped. A few are applied at a time: when more are
  // ready, wake runs again, so that a key that comes meanwhile is not queued behind them.
  void deliverFinished();
  // A command of the user's comes first: from holdForCommand until releaseAfterCommand (once
  // its photo is painted) the workers start no new thumbnail and no outcome is applied.
  void holdForCommand();
  void releaseAfterCommand();
  bool heldForCommand() const { return held_; }
  // Waits until every thumbnail asked for is made and applied.
  void waitUntilIdle();
  // Thumbnails asked for and not applied yet.
  int pendingCount() const { return static_cast<int>(pending_.size()); }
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

  // The workers for another window's thumbnails (the favorites window's grid): a request
  // goes behind the others and its outcome is taken once it is made; the window applies it
  // with applyOutcome. submitToWorkers gives 0 when no workers run (make it at once with
  // generateThumbnail then). otherOutcomes is told whenever outcomes may be ready.
  bool workersRunning() const { return workers_ != nullptr; }
  uint64_t submitToWorkers(ThumbnailRequest request);
  std::optional<ThumbnailOutcome> takeFromWorkers(uint64_t ticket);
  bool cancelOnWorkers(uint64_t ticket);
  void waitOnWorkers(uint64_t ticket);
  Hook<> otherOutcomes;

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

  // A thumbnail being made on a worker.
  struct Pending {
    uint64_t ticket = 0;
    int index = 0;
    std::string path;  // the photo, to recognise the entry after a scan
    uint8_t rotation = 0;
    std::string cachePath;
  };

  Bitmap& slot(int index);
  void busy(bool on);
  // The hourglass while thumbnails are being made on the workers.
  void workersBusy(bool on);
  // The part of loadThumbnail before making: side file, cache file, black for an unreadable
  // entry. False when the thumbnail must be made; cachePath is then the cache file's path.
  bool loadWithoutMaking(int index, std::string& cachePath);
  void requestMaking(int index, const std::string& cachePath);
  bool requested(int index) const;
  void apply(const Pending& p, ThumbnailOutcome& outcome);

  PhotoList& list_;
  ThumbnailHost nullHost_;
  ThumbnailHost& host_;
  bool cacheWritesOff_ = false;  // a cache write failed this run
  // The photos whose thumbnail could not be made, told once each in a run.
  std::unordered_set<std::string> toldFailures_;
  ListTarget listTarget_{*this};
  // [index]: the bitmaps belong to the list's indices and survive every scan.
  std::vector<Bitmap> bitmaps_;
  ThumbnailWorkspace workspace_;
  std::unique_ptr<ThumbnailWorkers> workers_;
  std::deque<Pending> pending_;
  std::function<void()> wake_;
  bool delivering_ = false;
  bool held_ = false;  // a command is running
  bool busyShown_ = false;  // the workers' hourglass is on
};

// The error box's text for a photo whose thumbnail cannot be made, naming the photo, with the
// reason in Japanese (a plug-in host's own text follows on a line of its own).
std::string thumbnailFailureText(const std::string& path, const std::string& error);

// Reads the rotation of a side file: the integer on its second line, 0 when it is no number
// or missing; nullopt when there is no side file.
std::optional<uint8_t> readSideFileRotation(const std::string& sideFile);

}  // namespace lumika
