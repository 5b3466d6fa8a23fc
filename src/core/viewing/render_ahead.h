#pragma once
// The high-quality render of a photo made while the photo is being decoded: once the decoder
// knows the size, a second thread renders the view rows whose source rows are final, so that
// the render is nearly done when the decode is, and it reads rows that are still in the
// cache. The result is RenderPhoto's, pixel for pixel: render() uses the rows rendered ahead
// only when its inputs are the ones it was armed with, and otherwise renders afresh.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/viewing/decode_observer.h"
#include "core/viewing/render_photo.h"

namespace lumika {

class RenderAhead : public DecodeObserver {
 public:
  RenderAhead() = default;
  ~RenderAhead() override;
  RenderAhead(const RenderAhead&) = delete;
  RenderAhead& operator=(const RenderAhead&) = delete;

  // Prepares for the next decode into expected.source, to be rendered with these inputs
  // (expected.photo is copied) into target through viewBuffer. Drops an earlier preparation.
  void arm(const RenderInput& expected, Bitmap& target, Bitmap& viewBuffer);
  // Stops the worker and drops what was rendered ahead.
  void cancel();

  // RenderPhoto(in, target, viewBuffer), using the rows rendered ahead when in, target and
  // viewBuffer are what it was armed with and the decode ended well.
  RenderOutput render(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer);

  // How many bands the last render() found done ahead (for tests and benchmarks).
  int bandsRenderedAhead() const { return lastAhead_; }

  // DecodeObserver
  void sized(const Bitmap& bitmap) override;
  void rowsFinal(int rows) override;
  void ended(bool ok) override;
  void abandoned() override { cancel(); }

 private:
  struct Expected {
    const Bitmap* source = nullptr;
    DisplayedPhoto photo;
    int viewWidth = 0, viewHeight = 0, originX = 0, originY = 0;
    bool wideMode = false;
    int qualityMode = 0;
    int globalEffect = 0;
    Bitmap* target = nullptr;
    Bitmap* viewBuffer = nullptr;
  };
  bool matches(const RenderInput& in, const Bitmap& target, const Bitmap& viewBuffer) const;
  void work();
  // Stops the worker; the bands done so far stay counted.
  void stopWorker();

  bool armed_ = false;
  bool decodeOk_ = false;
  Expected expected_;
  int sourceWidth_ = 0, sourceHeight_ = 0;
  std::unique_ptr<StagedRender> staged_;
  std::thread worker_;

  std::mutex mutex_;
  std::condition_variable wake_;
  static constexpr int kBandsPerWake = 16;
  int rowsReady_ = 0;   // guarded by mutex_
  int rowsWanted_ = 0;  // guarded by mutex_: the worker waits for this many rows
  bool stop_ = false;   // guarded by mutex_
  int bandsDone_ = 0;   // guarded by mutex_
  int lastAhead_ = 0;
};

}  // namespace lumika
