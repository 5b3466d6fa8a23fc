#pragma once
// The photo the user will most likely ask for next, decoded ahead on a thread into a second
// long-lived bitmap. When that photo is asked for, the bitmaps are swapped instead of decoding
// again; anything else drops what was decoded ahead. The pixels are decodePhoto's either way.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/library/photo_extensions.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/decode_observer.h"
#include "core/viewing/decode_result.h"
#include "core/services/file_stamp.h"
#include "core/viewing/row_request.h"

namespace lumika {

class PhotoPrefetch {
 public:
  PhotoPrefetch();
  ~PhotoPrefetch();
  PhotoPrefetch(const PhotoPrefetch&) = delete;
  PhotoPrefetch& operator=(const PhotoPrefetch&) = delete;

  // Work done on the decode-ahead thread right after a successful decode, before the photo
  // counts as decoded ahead (a decode() of it waits for both).
  using FollowUp = std::function<void(const Bitmap& decoded)>;

  // Starts decoding the regular file at path ahead, after any decode still running; drops what
  // was decoded ahead before. False (nothing started) when path is no regular file.
  bool start(const std::string& path, const PhotoExtensions& extensions, FollowUp followUp = {});
  // Drops what is decoded ahead (a decode still running ends unused).
  void cancel();

  // decodePhoto(path, extensions, bitmap, observer): when path was decoded ahead with the same
  // extensions and the file has not changed since, waits for that decode to end and swaps its
  // bitmap with `bitmap` (the observer hears the whole photo at once); else cancels and
  // decodes here. keepAhead: another photo decoded ahead is kept (and goes on decoding) while
  // this one is decoded here, so that two photos are decoded at once.
  // rows: what a decode here may leave out (decodePhoto); a photo decoded ahead is whole.
  DecodeResult decode(const std::string& path, const PhotoExtensions& extensions, Bitmap& bitmap,
                      DecodeObserver* observer, bool keepAhead = false,
                      RowRequest* rows = nullptr);

  // Waits until no decode ahead is wanted or running (for tests and benchmarks).
  void waitUntilIdle();
  // True when the last decode() came from the decode made ahead (for tests and benchmarks).
  bool lastDecodeTaken() const { return lastTaken_; }

 private:
  struct Job {
    std::string path;
    PhotoExtensions extensions;
    FileStamp stamp;
    FollowUp followUp;
  };
  static bool sameExtensions(const PhotoExtensions& a, const PhotoExtensions& b);
  std::optional<DecodeResult> take(const std::string& path, const PhotoExtensions& extensions,
                                   Bitmap& bitmap, bool keepAhead);
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> wanted_;   // the next decode to start
  std::optional<Job> running_;  // the decode in progress
  bool dropRunning_ = false;    // the decode in progress ends unused
  std::optional<Job> ready_;    // decoded into ahead_
  DecodeResult readyResult_;
  Bitmap ahead_;  // written only by the thread while running_ is set
  bool stop_ = false;
  bool lastTaken_ = false;
  std::thread thread_;
};

}  // namespace lumika
