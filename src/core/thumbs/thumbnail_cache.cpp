/*
 * Keeps one bitmap per list index and fills it from the cache file, from a black placeholder or
 * from a decoded photo. thumbnailFor is the entry point: loadWithoutMaking reads the side file and
 * the cache file first. Then loadThumbnail decodes at once, or, with workers running,
 * requestMaking queues a Pending that deliverFinished and apply later bring back in request order.
 * applyOutcome does the bookkeeping for both paths and for other windows that use the workers
 * through the public wrappers. held_, delivering_ and busyShown_ decide when outcomes may be
 * applied and when the hourglass shows.
 */
#include "core/thumbs/thumbnail_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "core/library/exif_orientation.h"
#include "core/library/lmk_path.h"
#include "core/library/photo_source.h"
#include "core/library/read_access.h"
#include "core/plugins/spi_errors.h"
#include "core/services/problem_text.h"
#include "core/text/cp932.h"
#include "core/base/posix_file.h"
#include "core/text/text_file.h"
#include "core/thumbs/cache_bmp.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/thumbnail_fit.h"

namespace lumika {

namespace {

// Black stands in for a thumbnail that could not be made; the caller then marks the entry ready,
// so it is not made again.
void makeBlack(Bitmap& b) {
  b.resize(kThumbWidth, kThumbHeight);
  b.fill({0, 0, 0});
}

// Returned for indices outside the list and for thumbnails still being made, so callers always get
// a valid reference.
const Bitmap kNoBitmap;

}  // namespace

std::string thumbnailFailureText(const std::string& path, const std::string& error) {
  // A member of an archive is named by its own name.
  const size_t cut = path.find_last_of("/\\");
  // A path without a separator is its own name: "a/b.jpg" gives "b.jpg", "b.jpg" stays "b.jpg".
  const std::string name = displayText(cut == std::string::npos ? path : path.substr(cut + 1));
  std::string reason;
  // The first matching reason wins: a system error in the text, then a denied read, then an .lmk
  // file, then the general sentence.
  if (const auto system = errnoReasonOf(error))
    reason = system->sentence;
  else if (readDenied(path))
    reason = "読み取る権限がありません。";
  else if (lowerExtension(path) == ".lmk")
    reason = "Lumika形式ファイルの内容が正しくありません。";
  else
    reason = "壊れているか、「Lumika２」で読み込めない形式です。";
  std::string text = "画像ファイル " + name + "\nのサムネイルを作成できません。\n" + reason;
  // Only this one error's own text is appended to the box.
  if (error == EInvalidGraphic().what()) text += "\n" + error;
  return text;
}

std::optional<uint8_t> readSideFileRotation(const std::string& sideFile) {
  // A missing side file gives nullopt, so the caller falls back to Exif; an unreadable one gives 0
  // instead.
  if (!pathExists(sideFile)) return std::nullopt;
  const auto lines = readTextLines(sideFile, nullptr, 1u << 16);
  if (!lines || lines->size() < 2) return uint8_t{0};
  std::string s = (*lines)[1];
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Blanks around the number are trimmed first: " 2 " gives 2, while "" or "2x" give 0. The value
  // is read as an int, so "255" comes back as code 255.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return uint8_t{0};
  return static_cast<uint8_t>(value);
}

// host_ may bind to nullHost_ because nullHost_ is declared before host_ and is therefore
// constructed first.
ThumbnailCache::ThumbnailCache(PhotoList& list, ThumbnailHost* host)
    : list_(list), host_(host ? *host : nullHost_) {
  // Bitmaps without pixels cost a few bytes each; they never move once handed out.
  bitmaps_.resize(PhotoList::kCapacity + 1);
}

Bitmap& ThumbnailCache::slot(int index) {
  // Out-of-range indices are clamped: -3 uses bitmap 0, and anything above kCapacity uses the last
  // one.
  return bitmaps_[static_cast<size_t>(std::clamp(index, 0, PhotoList::kCapacity))];
}

const Bitmap& ThumbnailCache::bitmap(int index) const {
  if (index < 1 || index > PhotoList::kCapacity) return kNoBitmap;
  return bitmaps_[static_cast<size_t>(index)];
}

// The workers are destroyed explicitly before the remaining members, instead of after wake_ and
// pending_, which are declared later.
ThumbnailCache::~ThumbnailCache() { workers_.reset(); }

const Bitmap& ThumbnailCache::thumbnailFor(int index) {
  if (index < 1 || index > list_.count()) return kNoBitmap;
  if (list_.entry(index).thumbReady) return bitmap(index);
  if (!workers_) {
    loadThumbnail(index);
    return bitmap(index);
  }
  // A thumbnail already queued is neither read nor queued again until apply marks it ready.
  if (requested(index)) return kNoBitmap;
  std::string cachePath;
  if (loadWithoutMaking(index, cachePath)) return bitmap(index);
  requestMaking(index, cachePath);
  return kNoBitmap;
}

void ThumbnailCache::startWorkers(int threads, std::function<void()> wake) {
  // A copy of wake is kept so that deliverFinished can ask for another turn after applying
  // kPerTurn outcomes.
  wake_ = wake;
  workers_ = std::make_unique<ThumbnailWorkers>(threads, std::move(wake));
}

void ThumbnailCache::stopWorkers() {
  // The queued outcomes are dropped, so apply never runs for them; their entries stay not ready
  // and are loaded again on their next request.
  workers_.reset();
  held_ = false;
  pending_.clear();
  workersBusy(false);
}

void ThumbnailCache::workersBusy(bool on) {
  // The hourglass is switched only when its state changes. A slideshow keeps it from turning on,
  // but never from turning off.
  if (on == busyShown_ || (on && settings.slideshowRunning)) return;
  busyShown_ = on;
  host_.setBusyCursor(on);
}

bool ThumbnailCache::requested(int index) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [index](const Pending& p) { return p.index == index; });
}

void ThumbnailCache::requestMaking(int index, const std::string& cachePath) {
  ThumbnailRequest request = requestFor(listTarget_, index);
  // The path and rotation are recorded at request time, so apply can tell whether the entry
  // changed meanwhile.
  Pending p{0, index, request.path, request.rotation, cachePath};
  p.ticket = workers_->submit(std::move(request));
  workersBusy(true);
  pending_.push_back(std::move(p));
}

void ThumbnailCache::beginRequests() {
  if (!workers_) return;
  // Requests the workers can still cancel are dropped; those already being made stay pending and
  // are applied later.
  std::erase_if(pending_, [this](const Pending& p) { return workers_->cancel(p.ticket); });
  // During a delivery the hourglass is left to the outer call, which turns it off once nothing
  // remains.
  if (pending_.empty() && !delivering_) workersBusy(false);
}

void ThumbnailCache::deliverFinished() {
  // Other windows get their turn first, even while delivery is held or already running.
  otherOutcomes();
  // An error box shown while applying lets the window's thread run again: the outer call
  // goes on with the outcomes that come meanwhile.
  if (!workers_ || delivering_ || held_) return;
  delivering_ = true;
  // Each applied thumbnail is painted at once; a handful per turn of the event loop keeps
  // the loop free for keys.
  constexpr int kPerTurn = 4;
  int applied = 0;
  while (!pending_.empty()) {
    if (applied == kPerTurn) {
      if (wake_) wake_();  // the rest in the next turn
      break;
    }
    std::optional<ThumbnailOutcome> outcome = workers_->take(pending_.front().ticket);
    // When the oldest request has no outcome yet, delivery stops even if later ones are done,
    // which keeps the request order.
    if (!outcome) break;
    // The Pending is copied out and popped before apply. An error box inside apply can lead to
    // stopWorkers clearing pending_, and the copy stays valid.
    const Pending p = std::move(pending_.front());
    pending_.pop_front();
    apply(p, *outcome);
    ++applied;
    if (!workers_) break;  // stopped while an error box was shown
  }
  delivering_ = false;
  // After a stop for order or for kPerTurn, the hourglass stays on.
  if (pending_.empty()) workersBusy(false);
}

void ThumbnailCache::apply(const Pending& p, ThumbnailOutcome& outcome) {
  const int index = p.index;
  if (index < 1 || index > list_.count()) return;
  PhotoEntry& entry = list_.entry(index);
  // A stale outcome is dropped: the entry is already ready, the photo was turned since the
  // request, or a scan put another photo at this index.
  if (entry.thumbReady || entry.rotation != p.rotation || list_.entryPath(index) != p.path)
    return;
  // A photo that could not be decoded gets the black placeholder.
  if (!applyOutcome(listTarget_, index, p.cachePath, outcome)) makeBlack(slot(index));
  // The list may have been scanned again while an error box was shown.
  if (index > list_.count() || list_.entryPath(index) != p.path) return;
  // The entry is marked ready even when black, so thumbnailFor does not ask for it again.
  list_.entry(index).thumbReady = true;
  host_.thumbnailReady(index);
}

uint64_t ThumbnailCache::submitToWorkers(ThumbnailRequest request) {
  // 0 tells the caller that no workers run, so it must call generateThumbnail itself.
  return workers_ ? workers_->submit(std::move(request)) : 0;
}

std::optional<ThumbnailOutcome> ThumbnailCache::takeFromWorkers(uint64_t ticket) {
  if (!workers_) return std::nullopt;
  return workers_->take(ticket);
}

bool ThumbnailCache::cancelOnWorkers(uint64_t ticket) {
  return workers_ && workers_->cancel(ticket);
}

void ThumbnailCache::waitOnWorkers(uint64_t ticket) {
  if (workers_) workers_->wait(ticket);
}

void ThumbnailCache::holdForCommand() {
  // The workers are paused only once, however often a hold is asked for.
  if (!workers_ || held_) return;
  held_ = true;
  workers_->pause();
}

void ThumbnailCache::releaseAfterCommand() {
  if (!held_) return;
  held_ = false;
  if (workers_) workers_->resume();
  // Outcomes that finished while the hold lasted are applied now.
  deliverFinished();
}

void ThumbnailCache::waitUntilIdle() {
  // Whoever waits wants the thumbnails now, command or not.
  const bool held = held_;
  // deliverFinished does nothing while held, so the hold is lifted for the wait.
  held_ = false;
  while (workers_ && !pending_.empty()) {
    // The loop waits for the oldest request, then applies up to kPerTurn outcomes, and repeats
    // until the queue is empty.
    workers_->wait(pending_.front().ticket);
    deliverFinished();
  }
  // The hold comes back only if it was on before and the workers still run.
  held_ = held && workers_;
}

void ThumbnailCache::busy(bool on) {
  // The hourglass for a thumbnail made on this thread; busyShown_ does not track it.
  if (!settings.slideshowRunning) host_.setBusyCursor(on);
}

std::string ThumbnailCache::cachePathOf(int index) const {
  const int k = list_.folderSlot;
  // Only configured folders 1..3 have a cache; for any other folder "" is returned, and thumbnails
  // are then made without a cache file.
  if (k < 1 || k > 3) return {};
  return cacheFilePath(settings.thumbDir, k, settings.slotRoots[static_cast<size_t>(k)],
                       list_.currentFolder, list_.entry(index).name);
}

void ThumbnailCache::loadThumbnail(int index) {
  std::string path;
  if (loadWithoutMaking(index, path)) return;
  if (!generateThumbnail(listTarget_, index, path)) makeBlack(slot(index));
  list_.entry(index).thumbReady = true;
}

bool ThumbnailCache::loadWithoutMaking(int index, std::string& path) {
  // Indices outside the list and nameless entries count as handled, so nothing is ever made for
  // them.
  if (index < 1 || index > list_.count()) return true;
  PhotoEntry& entry = list_.entry(index);
  if (entry.name.empty()) return true;
  path = cachePathOf(index);
  // The rotation is chosen in this order: the side file, then the Exif Orientation when that is
  // asked for and the user has not turned the photo, otherwise the entry's current rotation.
  const auto stored = path.empty() ? std::nullopt : readSideFileRotation(sideFilePath(path));
  if (stored)
    entry.rotation = *stored;
  else if (settings.exifRotation && !entry.rotationChosen)
    entry.rotation = exifRotation(list_.entryPath(index));
  Bitmap& thumb = slot(index);
  const CacheRead cached = path.empty() ? CacheRead::kMissing : readCacheBmp(path, thumb);
  // A cache file that is no 80x60 BMP (cut short by a crash, overwritten) is made anew.
  if (cached != CacheRead::kRead) {
    // A missing or damaged cache file means the thumbnail must be made, unless the entry is known
    // to be unreadable; that entry gets black instead.
    if (!entry.unreadable) return false;
    makeBlack(thumb);
  }
  entry.thumbReady = true;
  return true;
}

ThumbnailRequest ThumbnailCache::requestFor(const ThumbnailTarget& target, int index) const {
  ThumbnailRequest request;
  request.path = target.sourcePath(index);
  request.rotation = target.rotation(index);
  request.globalSharpness = settings.globalSharpness;
  request.pluginTif = settings.pluginTif;
  request.plugins = settings.plugins;
  request.tempDir = settings.tempDir;
  return request;
}

bool ThumbnailCache::applyOutcome(ThumbnailTarget& target, int index, const std::string& cachePath,
                                  ThumbnailOutcome& outcome) {
  // The outcome's side effects come first and happen even when no image was made: the archive
  // message, the unreadable flag, and turning off watching with a redraw.
  if (!outcome.badArchive.empty()) host_.showArchiveMessage(notZipMessage(outcome.badArchive));
  if (outcome.unreadable()) target.setUnreadable(index);
  if (outcome.decoderTrouble()) {
    list_.watchEnabled = false;
    host_.redrawStrips();
  }
  if (outcome.status == ThumbnailStatus::kDecoderFailed) {
    // Told once per photo in a run, and not at all for the photo in the view, whose load
    // error tells the same.
    const std::string path = target.sourcePath(index);
    // insert succeeds only the first time a path is seen, and it runs before the photoInView
    // check. A photo in the view is therefore counted as told and never gets this box later.
    if (toldFailures_.insert(path).second && !host_.photoInView(path))
      host_.showError(thumbnailFailureText(path, outcome.error));
  }
  // With no image there is nothing to store; the caller paints black.
  if (!outcome.made()) return false;
  Bitmap& thumb = target.thumbnail(index);
  thumb = std::move(outcome.image);
  // The cache file is written only for a configured folder, for an outcome worth caching, and only
  // while no write has failed this run.
  if (!cachePath.empty() && outcome.worthCaching() && !cacheWritesOff_) {
    std::string error;
    if (!writeCacheBmp(cachePath, thumb, &error)) {
      // Told once; the thumbnails of the rest of the run are made without the cache.
      cacheWritesOff_ = true;
      host_.showError("サムネイルをキャッシュに保存できません。\n" +
                      withJapaneseErrnoReasons(error.empty() ? cachePath : error));
    }
  }
  return true;
}

bool ThumbnailCache::generateThumbnail(ThumbnailTarget& target, int index,
                                       const std::string& cachePath) {
  // The hourglass covers the whole decode, which runs on this thread.
  busy(true);
  ThumbnailOutcome outcome = makeThumbnail(requestFor(target, index), workspace_);
  const bool made = applyOutcome(target, index, cachePath, outcome);
  busy(false);
  return made;
}

std::string ThumbnailCache::ListTarget::sourcePath(int index) const {
  // The list target hands the cache its own list entries and bitmaps, so the shared code works the
  // same for the list and for other windows' targets.
  return cache_.list_.entryPath(index);
}

uint8_t ThumbnailCache::ListTarget::rotation(int index) const {
  return cache_.list_.entry(index).rotation;
}

void ThumbnailCache::ListTarget::setUnreadable(int index) {
  cache_.list_.entry(index).unreadable = true;
}

Bitmap& ThumbnailCache::ListTarget::thumbnail(int index) { return cache_.slot(index); }

}  // namespace lumika
