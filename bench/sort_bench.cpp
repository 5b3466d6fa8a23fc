// Sorting a folder of 10000 photos by Exif date, against the bare cost of opening each file
// and reading its first 4 KB; and sorting 10000 names.
//
// The photos are small JPEG files (an Exif segment and a few hundred bytes of filler) written
// once into a temporary folder that is removed at the end. The page cache is left warm.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/library/exif_date.h"
#include "core/library/sort_list.h"

namespace {

constexpr int kPhotos = 10000;
constexpr int kRounds = 7;

void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v));
  put16(s, static_cast<uint16_t>(v >> 16));
}

// A little-endian JPEG with one Exif directory holding the shooting date, as cameras write it
// (IFD0 with a few entries before the Exif pointer).
std::string photoBytes(const std::string& date, std::mt19937& rng) {
  std::string t("II*\0", 4);
  put32(t, 8);
  const uint16_t tags[] = {0x010F, 0x0110, 0x0112, 0x011A, 0x011B, 0x0128, 0x0132};
  const uint32_t exifAt = 8 + 2 + 8 * 12 + 4;
  put16(t, 8);
  for (uint16_t tag : tags) {
    put16(t, tag);
    put16(t, 3);
    put32(t, 1);
    put32(t, 1);
  }
  put16(t, 34665);
  put16(t, 4);
  put32(t, 1);
  put32(t, exifAt);
  put32(t, 0);
  const uint32_t dateAt = exifAt + 2 + 3 * 12 + 4;
  put16(t, 3);
  for (uint16_t tag : {uint16_t{0x829A}, uint16_t{36867}, uint16_t{36868}}) {
    put16(t, tag);
    put16(t, 2);
    put32(t, 20);
    put32(t, dateAt);
  }
  put32(t, 0);
  t += date;
  t += '\0';
  std::string jpeg("\xFF\xD8\xFF\xE1", 4);
  const size_t length = t.size() + 8;
  jpeg += static_cast<char>(length >> 8);
  jpeg += static_cast<char>(length & 0xFF);
  jpeg += std::string("Exif\0\0", 6) + t;
  for (int i = 0; i < 400; ++i) jpeg += static_cast<char>(rng() & 0xFF);
  return jpeg + "\xFF\xD9";
}

double medianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int r = 0; r < kRounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lumika-sort-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = tmpl;
  std::mt19937 rng(2024);
  std::vector<lumika::PhotoEntry> scan;
  for (int i = 0; i < kPhotos; ++i) {
    char name[32], date[32];
    std::snprintf(name, sizeof name, "%s_%05d.%s", i % 3 ? "IMG" : "dsc", i, i % 2 ? "JPG" : "jpg");
    std::snprintf(date, sizeof date, "%04u:%02u:%02u %02u:%02u:%02u", unsigned(2000 + rng() % 25),
                  unsigned(1 + rng() % 12), unsigned(1 + rng() % 28), unsigned(rng() % 24),
                  unsigned(rng() % 60), unsigned(rng() % 60));
    std::ofstream(folder + "/" + name, std::ios::binary) << photoBytes(date, rng);
    scan.push_back({name, "00000000000000"});
  }
  std::shuffle(scan.begin(), scan.end(), rng);

  // The reference: what any reader of the Exif header must at least do for each file.
  long checksum = 0;
  auto reference = [&] {
    char buf[4096];
    for (const auto& e : scan) {
      int fd = ::open((folder + "/" + e.name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      checksum += ::read(fd, buf, sizeof buf);
      ::close(fd);
    }
  };
  reference();  // warms the page cache and the dentry cache

  const double referenceMs = medianMs(reference);
  const double exifSortMs = medianMs([&] {
    auto list = scan;
    lumika::sortList(list, lumika::kSortByExifDate, 1, folder);
  });
  const double exifKeysOneThreadMs = medianMs([&] {
    for (const auto& e : scan) checksum += lumika::exifDateKey(folder + "/" + e.name)[0];
  });
  const double nameSortMs = medianMs([&] {
    auto list = scan;
    lumika::sortList(list, lumika::kSortByName, 1, folder);
  });
  const double dateSortMs = medianMs([&] {
    auto list = scan;
    lumika::sortList(list, lumika::kSortByFileDate, -1, folder);
  });

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);

  std::printf("%d photos, warm page cache, median of %d rounds\n", kPhotos, kRounds);
  std::printf("reference: open + read 4 KB + close each file  %8.2f ms\n", referenceMs);
  std::printf("sortList by Exif date (mode 3)                 %8.2f ms  ratio %.2fx\n", exifSortMs,
              exifSortMs / referenceMs);
  std::printf("  of which exifDateKey of every file, 1 thread %8.2f ms  ratio %.2fx\n",
              exifKeysOneThreadMs, exifKeysOneThreadMs / referenceMs);
  std::printf("sortList by name (mode 1)                      %8.2f ms\n", nameSortMs);
  std::printf("sortList by file date (mode 2)                 %8.2f ms\n", dateSortMs);
  return checksum == 42 ? 1 : 0;
}
