#pragma once
// Folders of twelve-megapixel photos (4000 x 3000 JPEGs, quality 92) for the benchmarks that
// make thumbnails: made once, two at a time, and kept between runs.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace bench_photos {

constexpr int kWidth = 4000, kHeight = 3000;

// Something like a landscape photo: a sky gradient, hills, a few objects with hard edges and
// sensor-like noise, different for each seed.
inline QImage makeScene(unsigned seed) {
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

// Makes the photos name(i) for i in [first, last] in dir that are not there yet, as make(i)
// gives them (JPEG at quality), two at a time; a photo is written under a temporary name and
// renamed, so that an interrupted run leaves no half photo behind.
inline void makeMissingPhotos(const std::filesystem::path& dir, int first, int last,
                              const std::function<std::string(int)>& name,
                              const std::function<QImage(int)>& make, int quality) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  std::vector<int> missing;
  for (int i = first; i <= last; ++i)
    if (!fs::exists(dir / name(i))) missing.push_back(i);
  if (missing.empty()) return;
  std::printf("making %zu photos in %s (once)...\n", missing.size(), dir.c_str());
  std::fflush(stdout);
  auto work = [&](size_t from) {
    for (size_t k = from; k < missing.size(); k += 2) {
      const fs::path tmp = dir / (name(missing[k]) + ".part");
      make(missing[k]).save(QString::fromStdString(tmp.string()), "JPEG", quality);
      fs::rename(tmp, dir / name(missing[k]));
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
}

// Makes the scene photos name(0) .. name(count - 1) in dir that are not there yet.
inline void ensurePhotos(const std::filesystem::path& dir, int count,
                         const std::function<std::string(int)>& photoName) {
  makeMissingPhotos(dir, 0, count - 1, photoName,
                    [](int i) { return makeScene(unsigned(i) + 1); }, 92);
}

}  // namespace bench_photos
