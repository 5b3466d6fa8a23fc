// Thumbnails of a folder of 200 twelve-megapixel JPEGs (4000 x 3000), cold cache: every
// thumbnail made and written into an empty cache, on one thread (loadThumbnail) and the way the
// strip has them made (thumbnailFor in the order of painting, makeThumbnail on one worker per
// core, the outcomes and cache files applied on the asking thread), against
// `vipsthumbnail --size 80x60` of the same files: the one thread against one process on one
// thread, the workers against as many processes at once, each on its share of the files (one
// process works file by file, whatever its threads), and one process on as many threads is
// printed beside them. Each is timed with the page cache warm and with the photos dropped from
// it (posix_fadvise DONTNEED on each file). Then the warm cache: 47 thumbnails (a wide strip's
// worth) read back from their cache files.
//
// The photos are made once and kept in /tmp/lumika-thumbs-bench/photos between runs.
// Needs vipsthumbnail (Debian: libvips-tools, scripts/install-bench-deps.sh) for the reference.
#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "core/library/photo_list.h"
#include "core/thumbs/cache_bmp.h"
#include "core/thumbs/thumbnail_cache.h"
#include "bench_clock.h"
#include "bench_stats.h"
#include "scene_photos.h"
#include "vips_shares.h"

namespace {

namespace fs = std::filesystem;
using namespace lumika;

const fs::path kBase = "/tmp/lumika-thumbs-bench";
constexpr int kPhotos = 200;
using bench_photos::kHeight;
using bench_photos::kWidth;
constexpr int kStrip = 47;

std::string photoName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
  return name;
}

struct Run {
  PhotoList list;
  ThumbnailCache cache{list};
  fs::path thumbDir;

  Run(const fs::path& photos, const fs::path& thumb) : thumbDir(thumb) {
    fs::remove_all(thumb);
    fs::create_directories(thumb);
    fs::create_directories(kBase / "temp");
    cache.settings.thumbDir = thumb.string();
    cache.settings.tempDir = (kBase / "temp").string();
    cache.settings.slotRoots[1] = photos.string();
    list.currentFolder = photos.string();
    list.folderSlot = 1;
    for (int i = 0; i < kPhotos; ++i) list.append({photoName(i), "00000000000000"});
  }
};

// Every thumbnail made on this thread, through loadThumbnail as the strip would.
double coldSingle(Run& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= run.list.count(); ++i) run.cache.loadThumbnail(i);
  return msSince(start);
}

// The program's path: the strip asks for every thumbnail in the order it paints them, the
// workers make them, and the outcomes are applied here as they come.
double coldWorkers(Run& run) {
  const auto start = std::chrono::steady_clock::now();
  run.cache.startWorkers(0, {});
  run.cache.beginRequests();
  for (int i = 1; i <= run.list.count(); ++i) run.cache.thumbnailFor(i);
  run.cache.waitUntilIdle();
  const double ms = msSince(start);
  run.cache.stopWorkers();
  return ms;
}

// Drops the photos from the page cache, so that the next pass reads them from the disk.
void dropFromPageCache(const fs::path& photos) {
  for (int i = 0; i < kPhotos; ++i) {
    const int fd = ::open((photos / photoName(i)).c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// vipsthumbnail in `processes` processes on shares of the photos, each on `threads` threads.
double vips(const fs::path& photos, unsigned processes, unsigned threads) {
  std::vector<fs::path> files;
  for (int i = 0; i < kPhotos; ++i) files.push_back(photos / photoName(i));
  const double ms = bench_vips::thumbnailShares(files, kBase / "vips", processes, threads);
  if (ms < 0) std::printf("vipsthumbnail failed or left a thumbnail out; install libvips-tools\n");
  return ms;
}

}  // namespace

int main() {
  const fs::path photos = kBase / "photos";
  bench_photos::ensurePhotos(photos, kPhotos, photoName);

  // Both read the same files from the page cache: one untimed pass warms it.
  {
    Run warm(photos, kBase / "cache-warmup");
    coldSingle(warm);
  }
  bool identical = true, vipsOk = true;
  for (bool dropped : {false, true}) {
    const unsigned workerCount = std::max(1u, std::thread::hardware_concurrency());
    std::vector<double> ours1, ours2, ref1, ref, shares;
    for (int round = 0; round < 3; ++round) {
      if (dropped) dropFromPageCache(photos);
      Run single(photos, kBase / "cache-1");
      ours1.push_back(coldSingle(single));
      if (dropped) dropFromPageCache(photos);
      Run workers(photos, kBase / "cache-2");
      ours2.push_back(coldWorkers(workers));
      if (dropped) dropFromPageCache(photos);
      ref1.push_back(vips(photos, 1, 1));
      if (dropped) dropFromPageCache(photos);
      ref.push_back(vips(photos, 1, workerCount));
      if (dropped) dropFromPageCache(photos);
      shares.push_back(vips(photos, workerCount, 1));
      if (ref.back() < 0 || ref1.back() < 0 || shares.back() < 0) vipsOk = false;
      for (int i = 1; i <= kPhotos && round == 0; ++i) {
        const std::string a = single.cache.cachePathOf(i), b = workers.cache.cachePathOf(i);
        if (slurp(a) != slurp(b) || slurp(a).empty()) identical = false;
      }
    }
    const double v1 = median(ref1), v = median(ref), vs = median(shares), s = median(ours1),
                 t = median(ours2);
    std::printf("cold cache, %d photos of %dx%d, page cache %s, load average %.2f:\n", kPhotos,
                kWidth, kHeight, dropped ? "dropped" : "warm", loadAverage());
    std::printf("  vipsthumbnail -s 80x60, 1 process, 1 thread:    %8.0f ms  (%.1f ms per photo)\n",
                v1, v1 / kPhotos);
    std::printf("  vipsthumbnail -s 80x60, 1 process, %u threads:   %8.0f ms  (%.1f ms per photo)\n",
                workerCount, v, v / kPhotos);
    std::printf("  vipsthumbnail -s 80x60, %u processes on shares:  %8.0f ms  (%.1f ms per photo)\n",
                workerCount, vs, vs / kPhotos);
    std::printf(
        "  loadThumbnail, one thread:                      %8.0f ms  (%.1f ms per photo)  "
        "ratio %.2f to 1 vips process on 1 thread\n",
        s, s / kPhotos, s / v1);
    std::printf(
        "  the strip's path, %u workers:                    %8.0f ms  (%.1f ms per photo)  "
        "ratio %.2f to %u vips processes on shares (goal <= 0.60) %s; %.2f to 1 process on %u "
        "threads\n",
        workerCount, t, t / kPhotos, t / vs, workerCount, t / vs <= 0.6 ? "met" : "MISSED", t / v,
        workerCount);
  }
  std::printf("  cache files of both paths byte-identical: %s\n", identical ? "yes" : "NO");

  // Warm cache: a fresh scan of the folder, the strip's 47 thumbnails read from their files.
  Run warm(photos, kBase / "cache-1");  // removes nothing useful: remade below
  coldSingle(warm);
  std::vector<double> loads, reads;
  Bitmap scratch;
  for (int round = 0; round < 21; ++round) {
    for (int i = 1; i <= kStrip; ++i) warm.list.entry(i).thumbReady = false;
    auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kStrip; ++i) warm.cache.thumbnailFor(i);
    loads.push_back(msSince(start));
    start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kStrip; ++i) readCacheBmp(warm.cache.cachePathOf(i), scratch);
    reads.push_back(msSince(start));
  }
  std::printf("warm cache, %d thumbnails:\n", kStrip);
  std::printf("  loadThumbnail (side file, cache path, BMP):  median %.2f ms, best %.2f ms\n",
              median(loads), *std::min_element(loads.begin(), loads.end()));
  std::printf("  cache BMP reads alone:                        median %.2f ms\n", median(reads));
  return identical && vipsOk ? 0 : 1;
}
