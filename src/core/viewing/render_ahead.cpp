/*
 * RenderAhead follows a decode as its observer. arm() records the inputs of the render to come.
 * sized() builds a StagedRender for the armed source and starts a worker running work(),
 * rowsFinal() reports decoded rows to it, and ended() records whether the decode succeeded.
 * render() joins the worker and finishes the staged render from the bands it completed when every
 * input matches, or else calls RenderPhoto. Either way it cancels, so each arm serves one render.
 */
#include "core/viewing/render_ahead.h"

#include <algorithm>
#include <climits>
#include <system_error>

namespace lumika {

RenderAhead::~RenderAhead() { cancel(); }

void RenderAhead::arm(const RenderInput& expected, Bitmap& target, Bitmap& viewBuffer) {
  // Joins any earlier worker first, since it reads staged_ and the previous target.
  cancel();
  expected_.source = &expected.source;
  // The photo is copied, so a later change to the caller's photo makes matches() fail.
  expected_.photo = expected.photo;
  expected_.viewWidth = expected.viewWidth;
  expected_.viewHeight = expected.viewHeight;
  expected_.originX = expected.originX;
  expected_.originY = expected.originY;
  expected_.wideMode = expected.wideMode;
  expected_.qualityMode = expected.qualityMode;
  expected_.globalEffect = expected.globalEffect;
  expected_.target = &target;
  expected_.viewBuffer = &viewBuffer;
  armed_ = true;
}

void RenderAhead::stopWorker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker checks stop_ only between batches, so the join waits for bands being rendered.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void RenderAhead::cancel() {
  stopWorker();
  // Reset only after the join, because the worker reads staged_.
  staged_.reset();
  armed_ = false;
  decodeOk_ = false;
  sourceWidth_ = sourceHeight_ = 0;
}

void RenderAhead::sized(const Bitmap& bitmap) {
  // Only the first sizing of the armed source counts; a decode into another bitmap is ignored.
  if (!armed_ || &bitmap != expected_.source || staged_) return;
  // The size is kept so that matches() rejects the source once it has been resized.
  sourceWidth_ = bitmap.width();
  sourceHeight_ = bitmap.height();
  const RenderInput in{bitmap,
                       expected_.photo,
                       expected_.viewWidth,
                       expected_.viewHeight,
                       expected_.originX,
                       expected_.originY,
                       expected_.wideMode,
                       expected_.qualityMode,
                       expected_.globalEffect};
  staged_ = std::make_unique<StagedRender>(in, *expected_.target, *expected_.viewBuffer);
  if (staged_->bandCount() == 0) return;  // everything waits for the end of the decode
  // Reset with no worker running; stop_ is still true from the last stopWorker() and would end the
  // new worker at once.
  rowsReady_ = 0;
  rowsWanted_ = 0;
  stop_ = false;
  bandsDone_ = 0;
  try {
    worker_ = std::thread([this] { work(); });
  } catch (const std::system_error&) {
    // No thread to be had: the render runs after the decode, as it would without this.
  }
}

void RenderAhead::rowsFinal(int rows) {
  if (!worker_.joinable()) return;
  bool wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rowsReady_ = rows;
    // Notifies only when the worker's batch is complete: waiting at band 0 with kBandsPerWake 16,
    // it wants lastSourceRow(15) + 1 rows, and smaller counts wake nothing.
    wake = rowsReady_ >= rowsWanted_;
  }
  if (wake) wake_.notify_one();
}

void RenderAhead::ended(bool ok) {
  if (!armed_) return;
  // A failed decode drops the staged render, so render() renders afresh.
  if (!ok) {
    cancel();
    return;
  }
  // Without this, render() ignores the bands rendered ahead.
  decodeOk_ = true;
  // Every row is final; the worker goes on until render() stops it.
  rowsFinal(INT_MAX);
}

void RenderAhead::work() {
  const int count = staged_->bandCount();
  int done = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  // A band is ready when its last source row is below rowsReady_: with 100 rows final, a band
  // ending at row 99 is rendered.
  while (done < count && !stop_) {
    // The bands whose rows are all final, taken in one go.
    int end = done;
    while (end < count && staged_->lastSourceRow(end) < rowsReady_) ++end;
    if (end == done) {
      // Woken only when a batch of bands is ready: a wake-up costs the decoding thread.
      const int batchEnd = std::min(count, done + kBandsPerWake);
      rowsWanted_ = staged_->lastSourceRow(batchEnd - 1) + 1;
      // The wait has no predicate; an early wake-up just rescans the bands.
      wake_.wait(lock);
      continue;
    }
    lock.unlock();
    // Rendered outside the lock so that rowsFinal() on the decoding thread never waits for a band.
    staged_->renderBands(done, end);
    done = end;
    lock.lock();
    // Published under the lock; render() reads it only after joining.
    bandsDone_ = done;
  }
}

bool RenderAhead::matches(const RenderInput& in, const Bitmap& target,
                          const Bitmap& viewBuffer) const {
  const Expected& e = expected_;
  const DisplayedPhoto& a = in.photo;
  const DisplayedPhoto& b = e.photo;
  // The photo's rotation, effect, brightness and contrast are the only fields compared; the
  // source, target and view buffer must be the same objects.
  return &in.source == e.source && in.source.width() == sourceWidth_ &&
         in.source.height() == sourceHeight_ && &target == e.target &&
         &viewBuffer == e.viewBuffer && in.viewWidth == e.viewWidth &&
         in.viewHeight == e.viewHeight && in.originX == e.originX && in.originY == e.originY &&
         in.wideMode == e.wideMode && in.qualityMode == e.qualityMode &&
         in.globalEffect == e.globalEffect && a.rotation == b.rotation && a.effect == b.effect &&
         a.brightness == b.brightness && a.contrast == b.contrast;
}

RenderOutput RenderAhead::render(const RenderInput& in, Bitmap& target, Bitmap& viewBuffer) {
  // The worker is joined before bandsDone_ is read; the bands it finished stay counted.
  stopWorker();
  lastAhead_ = 0;
  RenderOutput out;
  if (armed_ && decodeOk_ && staged_ && matches(in, target, viewBuffer)) {
    lastAhead_ = bandsDone_;
    // finish() renders the remaining bands and copies the view into the target.
    out = staged_->finish(bandsDone_);
  } else {
    out = RenderPhoto(in, target, viewBuffer);
  }
  // The next render needs a fresh arm().
  cancel();
  return out;
}

}  // namespace lumika
