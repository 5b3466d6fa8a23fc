#include "core/thumbs/thumbnail_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "core/library/exif_orientation.h"
#include "core/library/photo_source.h"
#include "core/text/text_file.h"
#include "core/thumbs/cache_bmp.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/thumbnail_fit.h"

namespace lumika {

namespace {

void makeBlack(Bitmap& b) {
  b.resize(kThumbWidth, kThumbHeight);
  b.fill({0, 0, 0});
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

const Bitmap kNoBitmap;

}  // namespace

std::optional<uint8_t> readSideFileRotation(const std::string& sideFile) {
  if (!exists(sideFile)) return std::nullopt;
  const auto lines = readTextLines(sideFile, nullptr, 1u << 16);
  if (!lines || lines->size() < 2) return uint8_t{0};
  std::string s = (*lines)[1];
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return uint8_t{0};
  return static_cast<uint8_t>(value);
}

ThumbnailCache::ThumbnailCache(PhotoList& list, ThumbnailHost* host)
    : list_(list), host_(host ? *host : nullHost_) {
  // Bitmaps without pixels cost a few bytes each; they never move once handed out.
  bitmaps_.resize(PhotoList::kCapacity + 1);
}

Bitmap& ThumbnailCache::slot(int index) {
  return bitmaps_[static_cast<size_t>(std::clamp(index, 0, PhotoList::kCapacity))];
}

const Bitmap& ThumbnailCache::bitmap(int index) const {
  if (index < 1 || index > PhotoList::kCapacity) return kNoBitmap;
  return bitmaps_[static_cast<size_t>(index)];
}

const Bitmap& ThumbnailCache::thumbnailFor(int index) {
  if (index < 1 || index > list_.count()) return kNoBitmap;
  if (!list_.entry(index).thumbReady) loadThumbnail(index);
  return bitmap(index);
}

void ThumbnailCache::busy(bool on) {
  if (!settings.slideshowRunning) host_.setBusyCursor(on);
}

std::string ThumbnailCache::cachePathOf(int index) const {
  const int k = list_.folderSlot;
  if (k < 1 || k > 3) return {};
  return cacheFilePath(settings.thumbDir, k, settings.slotRoots[static_cast<size_t>(k)],
                       list_.currentFolder, list_.entry(index).name);
}

void ThumbnailCache::loadThumbnail(int index) {
  if (index < 1 || index > list_.count()) return;
  PhotoEntry& entry = list_.entry(index);
  if (entry.name.empty()) return;
  const std::string path = cachePathOf(index);
  const auto stored = path.empty() ? std::nullopt : readSideFileRotation(sideFilePath(path));
  if (stored)
    entry.rotation = *stored;
  else if (settings.exifRotation && !entry.rotationChosen)
    entry.rotation = exifRotation(list_.entryPath(index));
  Bitmap& thumb = slot(index);
  const CacheRead cached = path.empty() ? CacheRead::kMissing : readCacheBmp(path, thumb);
  // A cache file that is no 80x60 BMP (cut short by a crash, overwritten) is made anew.
  if (cached != CacheRead::kRead) {
    if (entry.unreadable) {
      makeBlack(thumb);
    } else if (!generateThumbnail(listTarget_, index, path)) {
      makeBlack(thumb);
    }
  }
  list_.entry(index).thumbReady = true;
}

ThumbnailRequest ThumbnailCache::requestFor(const ThumbnailTarget& target, int index) const {
  ThumbnailRequest request;
  request.path = target.sourcePath(index);
  request.rotation = target.rotation(index);
  request.globalSharpness = settings.globalSharpness;
  request.pluginTif = settings.pluginTif;
  request.tempDir = settings.tempDir;
  return request;
}

bool ThumbnailCache::applyOutcome(ThumbnailTarget& target, int index, const std::string& cachePath,
                                  ThumbnailOutcome& outcome) {
  if (!outcome.badArchive.empty()) host_.showArchiveMessage(notZipMessage(outcome.badArchive));
  if (outcome.unreadable()) target.setUnreadable(index);
  if (outcome.decoderTrouble()) {
    list_.watchEnabled = false;
    host_.redrawStrips();
  }
  if (outcome.status == ThumbnailStatus::kDecoderFailed)
    host_.showError(target.sourcePath(index) + "\n" + outcome.error);
  if (!outcome.made()) return false;
  Bitmap& thumb = target.thumbnail(index);
  thumb = std::move(outcome.image);
  if (!cachePath.empty() && outcome.worthCaching() && !cacheWritesOff_) {
    std::string error;
    if (!writeCacheBmp(cachePath, thumb, &error)) {
      // Told once; the thumbnails of the rest of the run are made without the cache.
      cacheWritesOff_ = true;
      host_.showError("サムネイルをキャッシュに保存できません。\n" + cachePath + "\n" + error);
    }
  }
  return true;
}

bool ThumbnailCache::generateThumbnail(ThumbnailTarget& target, int index,
                                       const std::string& cachePath) {
  busy(true);
  ThumbnailOutcome outcome = makeThumbnail(requestFor(target, index), workspace_);
  const bool made = applyOutcome(target, index, cachePath, outcome);
  busy(false);
  return made;
}

std::string ThumbnailCache::ListTarget::sourcePath(int index) const {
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
