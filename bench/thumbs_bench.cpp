// Thumbnails of a folder of 200 twelve-megapixel JPEGs (4000 x 3000), cold cache: every
// thumbnail made and written into an empty cache, on one thread (loadThumbnail) and the way the
// strip has them made (thumbnailFor in the order of painting, makeThumbnail on one worker per
// core, the outcomes and cache files applied on the asking thread), against
// `vipsthumbnail --size 80x60` of the same files in one process. Each is timed with the page
// cache warm and with the photos dropped from it (posix_fadvise DONTNEED on each file). Then
// the warm cache: 47 thumbnails (a wide strip's worth) read back from their cache files.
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
#include "scene_photos.h"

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

// vipsthumbnail with as many threads as the path it is compared with.
double vips(const fs::path& photos, unsigned threads) {
  const fs::path out = kBase / "vips";
  fs::remove_all(out);
  fs::create_directories(out);
  std::string command = "VIPS_CONCURRENCY=" + std::to_string(threads) +
                        " vipsthumbnail -s 80x60 -o " + (out / "%s_v.jpg").string();
  for (int i = 0; i < kPhotos; ++i) command += " " + (photos / photoName(i)).string();
  const auto start = std::chrono::steady_clock::now();
  const int rc = std::system(command.c_str());
  const double ms = msSince(start);
  if (rc != 0) {
    std::printf("vipsthumbnail failed (exit %d); install libvips-tools\n", rc);
    return -1;
  }
  for (int i = 0; i < kPhotos; ++i) {
    const std::string name = photoName(i);
    if (!fs::exists(out / (name.substr(0, name.size() - 4) + "_v.jpg"))) {
      std::printf("vipsthumbnail wrote no thumbnail for %s\n", name.c_str());
      return -1;
    }
  }
  return ms;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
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
    std::vector<double> ours1, ours2, ref1, ref;
    for (int round = 0; round < 3; ++round) {
      if (dropped) dropFromPageCache(photos);
      Run single(photos, kBase / "cache-1");
      ours1.push_back(coldSingle(single));
      if (dropped) dropFromPageCache(photos);
      Run workers(photos, kBase / "cache-2");
      ours2.push_back(coldWorkers(workers));
      if (dropped) dropFromPageCache(photos);
      ref1.push_back(vips(photos, 1));
      if (dropped) dropFromPageCache(photos);
      ref.push_back(vips(photos, workerCount));
      if (ref.back() < 0 || ref1.back() < 0) vipsOk = false;
      for (int i = 1; i <= kPhotos && round == 0; ++i) {
        const std::string a = single.cache.cachePathOf(i), b = workers.cache.cachePathOf(i);
        if (slurp(a) != slurp(b) || slurp(a).empty()) identical = false;
      }
    }
    const double v1 = median(ref1), v = median(ref), s = median(ours1), t = median(ours2);
    std::printf("cold cache, %d photos of %dx%d, page cache %s:\n", kPhotos, kWidth, kHeight,
                dropped ? "dropped" : "warm");
    std::printf("  vipsthumbnail -s 80x60, 1 thread:       %8.0f ms  (%.1f ms per photo)\n", v1,
                v1 / kPhotos);
    std::printf("  vipsthumbnail -s 80x60, %u threads:      %8.0f ms  (%.1f ms per photo)\n",
                workerCount, v, v / kPhotos);
    std::printf(
        "  loadThumbnail, one thread:             %8.0f ms  (%.1f ms per photo)  ratio %.2f to "
        "vips on 1 thread\n",
        s, s / kPhotos, s / v1);
    std::printf(
        "  the strip's path, %u workers:           %8.0f ms  (%.1f ms per photo)  ratio %.2f to "
        "vips on %u threads (goal <= 0.60) %s\n",
        workerCount, t, t / kPhotos, t / v, workerCount, t / v <= 0.6 ? "met" : "MISSED");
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
