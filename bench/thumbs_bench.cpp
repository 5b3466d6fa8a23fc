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

namespace {

namespace fs = std::filesystem;
using namespace lumika;

const fs::path kBase = "/tmp/lumika-thumbs-bench";
constexpr int kPhotos = 200;
constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kStrip = 47;

std::string photoName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
  return name;
}

// Something like a landscape photo: a sky gradient, hills, a few objects with hard edges and
// sensor-like noise, different for each seed.
QImage makeScene(unsigned seed) {
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> U(0, 1);
  const double phase = U(rng) * 6.28, freq = 2 + U(rng) * 4, horizon = 0.4 + U(rng) * 0.3;
  struct Disc {
    double x, y, r;
    uint8_t c[3];
  };
  std::vector<Disc> discs;
  for (int i = 0; i < 12; ++i)
    discs.push_back({U(rng) * kWidth,
                     U(rng) * kHeight,
                     40 + U(rng) * 300,
                     {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())}});
  uint32_t noise = seed * 2654435761u + 1;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* p = image.scanLine(y);
    const double fy = double(y) / kHeight;
    for (int x = 0; x < kWidth; ++x, p += 3) {
      const double fx = double(x) / kWidth;
      const double hill = horizon + 0.08 * std::sin(fx * freq * 6.28 + phase) +
                          0.03 * std::sin(fx * 37 + phase * 3);
      double r, g, b;
      if (fy < hill) {
        r = 90 + 80 * fy;
        g = 140 + 70 * fy;
        b = 230 - 40 * fy;
      } else {
        const double t = ((x / 23 + y / 17) % 7) * 6;
        r = 60 + 50 * fy + t;
        g = 110 + 40 * std::sin(fx * 50 + fy * 30) + t;
        b = 40 + 30 * fy;
      }
      for (const Disc& d : discs) {
        const double dx = x - d.x, dy = y - d.y;
        if (dx * dx + dy * dy < d.r * d.r) {
          r = d.c[0];
          g = d.c[1];
          b = d.c[2];
        }
      }
      noise = noise * 1664525u + 1013904223u;
      const int n = int(noise >> 28) - 8;
      p[0] = uint8_t(std::clamp(int(r) + n, 0, 255));
      p[1] = uint8_t(std::clamp(int(g) + n, 0, 255));
      p[2] = uint8_t(std::clamp(int(b) + n, 0, 255));
    }
  }
  return image;
}

void ensurePhotos(const fs::path& dir) {
  fs::create_directories(dir);
  std::vector<int> missing;
  for (int i = 0; i < kPhotos; ++i)
    if (!fs::exists(dir / photoName(i))) missing.push_back(i);
  if (missing.empty()) return;
  std::printf("making %zu photos of %dx%d in %s (once)...\n", missing.size(), kWidth, kHeight,
              dir.c_str());
  std::fflush(stdout);
  auto work = [&](size_t first) {
    for (size_t k = first; k < missing.size(); k += 2) {
      const int i = missing[k];
      const fs::path tmp = dir / (photoName(i) + ".part");
      makeScene(unsigned(i) + 1).save(QString::fromStdString(tmp.string()), "JPEG", 92);
      fs::rename(tmp, dir / photoName(i));
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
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
  ensurePhotos(photos);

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
