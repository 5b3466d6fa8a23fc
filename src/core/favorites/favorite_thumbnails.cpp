#include "core/favorites/favorite_thumbnails.h"

#include <algorithm>
#include <utility>

#include "core/thumbs/cache_bmp.h"
#include "core/thumbs/thumbnail_fit.h"

namespace lumika {

namespace {

void makeBlack(Bitmap& b) {
  b.resize(kThumbWidth, kThumbHeight);
  b.fill({0, 0, 0});
}

}  // namespace

FavoriteThumbnails::FavoriteThumbnails(ThumbnailCache& cache, const FavoritesStore& store)
    : cache_(cache), store_(store) {
  otherOutcomes_ = cache_.otherOutcomes.subscribe([this] { deliverFinished(); });
}

FavoriteThumbnails::~FavoriteThumbnails() {
  otherOutcomes_.reset();
  for (const Pending& p : pending_) cache_.cancelOnWorkers(p.ticket);
}

FavoriteEntry* FavoriteThumbnails::entry(int i) const {
  if (!entries_ || i < 1 || i > static_cast<int>(entries_->size())) return nullptr;
  return &(*entries_)[static_cast<size_t>(i - 1)];
}

void FavoriteThumbnails::setListing(std::vector<FavoriteEntry>* entries,
                                    const std::string& folder) {
  // Outcomes of the old listing that are being made are taken and dropped when they come.
  beginRequests();
  for (Pending& p : pending_) p.index = 0;
  entries_ = entries;
  folder_ = folder;
}

bool FavoriteThumbnails::load(int i) {
  FavoriteEntry* e = entry(i);
  if (!e || e->name.empty()) return false;
  if (e->loaded) return true;
  if (std::any_of(pending_.begin(), pending_.end(), [i](const Pending& p) { return p.index == i; }))
    return false;
  const std::string path = store_.FavoriteThumbnailPath(folder_, *e);
  // A file that is no 80x60 BMP (cut short, overwritten) is made again.
  if (readCacheBmp(path, e->thumbnail) == CacheRead::kRead) {
    e->loaded = true;
    return true;
  }
  if (e->missing) {
    finish(i, false);
    return true;
  }
  // A private thumbnail is tied to the photo as it was when the making began.
  std::vector<std::string> tie;
  if (!path.empty() && store_.slotOfSource(e->source) == 0) tie = FavoritesStore::thumbnailTie(e->source);
  if (!cache_.workersRunning()) {
    const bool made = cache_.generateThumbnail(*this, i, path);
    if (made) store_.tieThumbnail(path, tie);
    finish(i, made);
    return true;
  }
  Pending p{0, i, e->source, path, std::move(tie)};
  p.ticket = cache_.submitToWorkers(cache_.requestFor(*this, i));
  pending_.push_back(std::move(p));
  return false;
}

void FavoriteThumbnails::finish(int i, bool made) {
  FavoriteEntry* e = entry(i);
  if (!made) {
    makeBlack(e->thumbnail);
    e->missing = true;
  }
  e->loaded = true;
}

void FavoriteThumbnails::beginRequests() {
  std::erase_if(pending_, [this](const Pending& p) { return cache_.cancelOnWorkers(p.ticket); });
}

void FavoriteThumbnails::deliverFinished() {
  // An error box shown while applying lets the window's thread run again.
  if (delivering_) return;
  delivering_ = true;
  while (!pending_.empty()) {
    std::optional<ThumbnailOutcome> outcome = cache_.takeFromWorkers(pending_.front().ticket);
    if (!outcome) {
      if (cache_.workersRunning()) break;
      // The workers were stopped: what they had not made is forgotten, to be asked again.
      pending_.clear();
      break;
    }
    const Pending p = std::move(pending_.front());
    pending_.pop_front();
    FavoriteEntry* e = entry(p.index);
    if (!e || e->loaded || e->source != p.source) continue;  // an earlier listing's
    const bool made = cache_.applyOutcome(*this, p.index, p.cachePath, *outcome);
    if (made) store_.tieThumbnail(p.cachePath, p.tie);
    // The listing may have changed while an error box was shown.
    e = entry(p.index);
    if (!e || e->source != p.source) continue;
    finish(p.index, made);
    ready(p.index);
  }
  delivering_ = false;
}

void FavoriteThumbnails::waitUntilIdle() {
  while (!pending_.empty() && cache_.workersRunning()) {
    cache_.waitOnWorkers(pending_.front().ticket);
    deliverFinished();
  }
}

std::string FavoriteThumbnails::sourcePath(int index) const {
  const FavoriteEntry* e = entry(index);
  return e ? e->source : std::string();
}

uint8_t FavoriteThumbnails::rotation(int index) const {
  const FavoriteEntry* e = entry(index);
  return e ? e->rotation : 0;
}

// A photo the decoder could read only another way still gives its thumbnail; only a photo
// that gives none is marked missing.
void FavoriteThumbnails::setUnreadable(int) {}

Bitmap& FavoriteThumbnails::thumbnail(int index) { return entry(index)->thumbnail; }

}  // namespace lumika
