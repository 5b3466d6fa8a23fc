#pragma once
// The thumbnails of a favorites listing: read from the favorite's thumbnail file, made on the
// thumbnail cache's workers when there is none (the file is written then), black when the
// photo cannot be read (the entry is marked missing and not tried again until the next
// listing). Outcomes are applied on the window's thread in the order they were asked for.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/base/hook.h"
#include "core/favorites/favorites_store.h"
#include "core/thumbs/thumbnail_cache.h"

namespace lumika {

class FavoriteThumbnails : public ThumbnailTarget {
 public:
  FavoriteThumbnails(ThumbnailCache& cache, const FavoritesStore& store);
  ~FavoriteThumbnails() override;

  // The listing of folder whose thumbnails are made from now on; what was asked for an
  // earlier listing is forgotten. The entries must stay where they are until the next call.
  void setListing(std::vector<FavoriteEntry>* entries, const std::string& folder);

  // Loads the thumbnail of entry i (1-based) unless it is loaded: true when it is loaded now;
  // false while it is being made on the workers (ready(i) follows).
  bool load(int i);
  // Told on the window's thread when a thumbnail made on the workers is in its entry.
  Hook<int> ready;

  // A new page is drawn: requests that no worker has started are forgotten.
  void beginRequests();
  // Applies the outcomes that are ready, in order.
  void deliverFinished();
  void waitUntilIdle();
  int pendingCount() const { return static_cast<int>(pending_.size()); }

  // ThumbnailTarget
  std::string sourcePath(int index) const override;
  uint8_t rotation(int index) const override;
  void setUnreadable(int index) override;
  Bitmap& thumbnail(int index) override;

 private:
  struct Pending {
    uint64_t ticket = 0;
    int index = 0;
    std::string source;
    std::string cachePath;
    std::vector<std::string> tie;  // of a private thumbnail: its photo when the making began
  };
  FavoriteEntry* entry(int i) const;
  void finish(int i, bool made);

  ThumbnailCache& cache_;
  HookSubscription otherOutcomes_;
  const FavoritesStore& store_;
  std::vector<FavoriteEntry>* entries_ = nullptr;
  std::string folder_;
  std::deque<Pending> pending_;
  bool delivering_ = false;
};

}  // namespace lumika
