// Sorting a folder of 10000 photos by Exif date, against a plain reader of the same dates:
// open each file, read its first 4 KB (and any bytes beyond them that the date needs), walk
// the TIFF directories to the shooting date, close, then sort by date on one thread. The
// program and the reference run by turns, so that both see the same load of a shared machine,
// and the program's order must equal the reference's (and the order the dates were written
// in). The judged line is the program on one core: the whole process held to one core, the
// program and the reference by turns (the reference reads on one thread, and the program's
// second thread would only lend it a second core). The program on every core, its date keys
// read on one thread, and the name and file-date orders are printed beside it.
//
// The photos are small JPEG files with a camera-like Exif block of a few KB: IFD0 with Make,
// Model, Orientation, resolution, Software and the (later) edit date; an Exif directory with
// the exposure tags, the shooting date and a maker note of 2 to 3 KB; byte orders mixed as
// cameras of different makers write them. They are written once into a temporary folder that
// is removed at the end. The page cache is left warm.
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/library/exif_date.h"
#include "core/library/sort_list.h"
#include "support/exif_fixture.h"
#include "bench_clock.h"

namespace {

using lumika::test::TiffWriter;

constexpr int kPhotos = 10000;
constexpr int kRounds = 9;

enum Type : uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7,
  kSRational = 10
};

// One directory entry; data holds its value bytes in the block's byte order.
struct Field {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  std::string data;
};

// Encodes values in the byte order of a block.
struct Encoder {
  bool bigEndian;
  std::string u16(uint16_t v) const {
    TiffWriter w(bigEndian);
    w.u16(v);
    return w.bytes().substr(8);
  }
  std::string u32(uint32_t v) const {
    TiffWriter w(bigEndian);
    w.u32(v);
    return w.bytes().substr(8);
  }
  Field shortField(uint16_t tag, uint16_t v) const { return {tag, kShort, 1, u16(v)}; }
  Field longField(uint16_t tag, uint32_t v) const { return {tag, kLong, 1, u32(v)}; }
  Field rational(uint16_t tag, uint32_t num, uint32_t den, uint16_t type = kRational) const {
    return {tag, type, 1, u32(num) + u32(den)};
  }
  static Field ascii(uint16_t tag, const std::string& text) {
    return {tag, kAscii, static_cast<uint32_t>(text.size() + 1), text + '\0'};
  }
};

// The bytes a directory takes: its entries, the next-directory offset and the values that do
// not fit into an entry (each kept at an even offset).
uint32_t directorySize(const std::vector<Field>& fields) {
  uint32_t size = 2 + 12 * static_cast<uint32_t>(fields.size()) + 4;
  for (const Field& f : fields)
    if (f.data.size() > 4) size += static_cast<uint32_t>((f.data.size() + 1) & ~size_t{1});
  return size;
}

// Writes a directory at the end of w, its outside values right after it.
void writeDirectory(TiffWriter& w, const std::vector<Field>& fields) {
  uint32_t dataAt = w.size() + 2 + 12 * static_cast<uint32_t>(fields.size()) + 4;
  std::string outside;
  w.u16(static_cast<uint16_t>(fields.size()));
  for (const Field& f : fields) {
    w.u16(f.tag);
    w.u16(f.type);
    w.u32(f.count);
    if (f.data.size() <= 4) {
      w.raw(f.data + std::string(4 - f.data.size(), '\0'));
      continue;
    }
    w.u32(dataAt + static_cast<uint32_t>(outside.size()));
    outside += f.data;
    if (outside.size() % 2) outside += '\0';
  }
  w.u32(0);
  w.raw(outside);
}

// A camera's Exif block with the shooting date `date` ("YYYY:MM:DD HH:MM:SS").
std::string cameraTiff(const std::string& date, int camera, std::mt19937& rng) {
  static const char* const kMakes[] = {"KAMERA", "OPTIKA CORPORATION", "Lichtwerk"};
  static const char* const kModels[] = {"KAMERA EOS 90", "OPTIKA Z 7II", "LW-M10"};
  const Encoder e{camera == 1};
  std::string makerNote(2000 + rng() % 1000, '\0');
  for (char& c : makerNote) c = static_cast<char>(rng() & 0xFF);
  const std::vector<Field> exif = {
      e.rational(0x829A, 1, 60 + rng() % 500),           // ExposureTime
      e.rational(0x829D, 28 + rng() % 60, 10),           // FNumber
      e.shortField(0x8822, 2),                           // ExposureProgram
      e.shortField(0x8827, 100 << (rng() % 5)),          // ISO
      {0x9000, kUndefined, 4, "0231"},                   // ExifVersion
      Encoder::ascii(0x9003, date),                      // DateTimeOriginal
      Encoder::ascii(0x9004, date),                      // DateTimeDigitized
      e.rational(0x9201, 6 + rng() % 4, 1, kSRational),  // ShutterSpeedValue
      e.rational(0x9202, 3 + rng() % 4, 1),              // ApertureValue
      e.rational(0x9204, 0, 3, kSRational),              // ExposureBiasValue
      e.shortField(0x9207, 5),                           // MeteringMode
      e.shortField(0x9209, 16),                          // Flash
      e.rational(0x920A, 240 + rng() % 1000, 10),        // FocalLength
      {0x927C, kUndefined, static_cast<uint32_t>(makerNote.size()), makerNote},  // MakerNote
      e.shortField(0xA001, 1),                                                   // ColorSpace
      e.longField(0xA002, 6000),                                                 // PixelXDimension
      e.longField(0xA003, 4000),                                                 // PixelYDimension
  };
  std::vector<Field> ifd0 = {
      Encoder::ascii(0x010F, kMakes[camera]),
      Encoder::ascii(0x0110, kModels[camera]),
      e.shortField(0x0112, static_cast<uint16_t>(1 + rng() % 8)),  // Orientation
      e.rational(0x011A, 300, 1),
      e.rational(0x011B, 300, 1),
      e.shortField(0x0128, 2),
      Encoder::ascii(0x0131, "Firmware Version 1.1.0"),
      Encoder::ascii(0x0132, "2031:01:01 00:00:00"),  // edited later than any shooting date
      {},                                             // the Exif pointer, below
  };
  ifd0.back() = e.longField(lumika::test::kTagExifIfd, 0);
  ifd0.back().data = e.u32(8 + directorySize(ifd0));
  TiffWriter w(camera == 1);
  writeDirectory(w, ifd0);
  writeDirectory(w, exif);
  return w.bytes();
}

// The reference reader: the shooting date key of a JPEG with an Exif segment first, read by
// walking IFD0 to the Exif directory; empty when there is none.
class PlainExifReader {
 public:
  std::string dateKey(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    fd_ = fd;
    size_ = ::read(fd, head_, sizeof head_);
    std::string key = walk();
    ::close(fd);
    return key;
  }

 private:
  // n bytes at a file offset, from the first 4 KB or read with pread.
  bool bytes(size_t at, size_t n, uint8_t* out) {
    if (size_ > 0 && at + n <= static_cast<size_t>(size_)) {
      std::memcpy(out, head_ + at, n);
      return true;
    }
    return ::pread(fd_, out, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
  }
  uint32_t number(size_t at, int n) {
    uint8_t b[4] = {};
    if (!bytes(at, n, b)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = bigEndian_ ? v << 8 | b[i] : v | uint32_t{b[i]} << (8 * i);
    return v;
  }
  // The value offset of a tag in the directory at dir (TIFF offsets), 0 when it is missing.
  uint32_t find(uint32_t dir, uint16_t tag) {
    const uint32_t count = number(tiff_ + dir, 2);
    for (uint32_t i = 0; i < count; ++i) {
      const size_t entry = tiff_ + dir + 2 + 12 * i;
      if (number(entry, 2) == tag) return number(entry + 8, 4);
    }
    return 0;
  }
  std::string walk() {
    if (size_ < 12 || head_[0] != 0xFF || head_[1] != 0xD8 || head_[3] != 0xE1 ||
        std::memcmp(head_ + 6, "Exif\0\0", 6) != 0)
      return {};
    tiff_ = 12;
    bigEndian_ = head_[tiff_] == 'M';
    const uint32_t exif = find(number(tiff_ + 4, 4), 0x8769);
    const uint32_t date = exif ? find(exif, 0x9003) : 0;
    char text[19];
    if (!date || !bytes(tiff_ + date, sizeof text, reinterpret_cast<uint8_t*>(text))) return {};
    std::string key;
    for (char c : text)
      if (c >= '0' && c <= '9') key += c;
    return key;
  }

  int fd_ = -1;
  uint8_t head_[4096];
  ssize_t size_ = 0;
  size_t tiff_ = 0;
  bool bigEndian_ = false;
};

std::vector<std::string> namesOf(const std::vector<lumika::PhotoEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double medianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int r = 0; r < kRounds; ++r) {
    const auto start = Clock::now();
    run();
    times.push_back(msSince(start));
  }
  return median(times);
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

int main() {
  std::printf("load average at the start: %s\n", loadAverage().c_str());
  std::string tmpl = (std::filesystem::temp_directory_path() / "lumika-sort-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = tmpl;
  std::mt19937 rng(2024);
  // Distinct shooting times, so that the date order alone settles the order.
  std::vector<long> seconds(kPhotos);
  std::iota(seconds.begin(), seconds.end(), 0);
  std::shuffle(seconds.begin(), seconds.end(), rng);
  std::vector<lumika::PhotoEntry> scan;
  std::vector<std::pair<long, std::string>> truth;
  size_t exifBytes = 0;
  for (int i = 0; i < kPhotos; ++i) {
    char name[32], date[64];
    std::snprintf(name, sizeof name, "%s_%05d.%s", i % 3 ? "IMG" : "dsc", i, i % 2 ? "JPG" : "jpg");
    // About one photo every 21 hours from 2001 on (months of 28 days: every date is valid).
    const long s = seconds[i] * 75611 + static_cast<long>(rng() % 60);
    std::snprintf(date, sizeof date, "%04ld:%02ld:%02ld %02ld:%02ld:%02ld", 2001 + s / 29030400,
                  1 + s / 2419200 % 12, 1 + s / 86400 % 28, s / 3600 % 24, s / 60 % 60, s % 60);
    const std::string tiff = cameraTiff(date, i % 3, rng);
    exifBytes += tiff.size();
    std::ofstream(folder + "/" + name, std::ios::binary) << lumika::test::jpegWithExif(tiff, 400);
    scan.push_back({name, "00000000000000"});
    truth.emplace_back(s, name);
  }
  std::sort(truth.begin(), truth.end());
  std::vector<std::string> expected;
  for (const auto& t : truth) expected.push_back(t.second);
  std::shuffle(scan.begin(), scan.end(), rng);

  std::vector<std::string> referenceOrder, programOrder;
  PlainExifReader reader;
  auto reference = [&] {
    std::vector<std::pair<std::string, const std::string*>> keyed;
    keyed.reserve(scan.size());
    for (const auto& e : scan) keyed.emplace_back(reader.dateKey(folder + "/" + e.name), &e.name);
    std::sort(keyed.begin(), keyed.end());
    referenceOrder.clear();
    for (const auto& k : keyed) referenceOrder.push_back(*k.second);
  };
  auto program = [&] {
    auto list = scan;
    lumika::sortList(list, lumika::kSortByExifDate, 1, folder);
    programOrder = namesOf(list);
  };
  reference();  // warms the page cache and the dentry cache
  program();

  // By turns: program, reference, program, reference...
  std::vector<double> programTimes, referenceTimes;
  bool sameOrder = true;
  for (int r = 0; r < kRounds; ++r) {
    auto start = Clock::now();
    program();
    programTimes.push_back(msSince(start));
    start = Clock::now();
    reference();
    referenceTimes.push_back(msSince(start));
    sameOrder = sameOrder && programOrder == referenceOrder && referenceOrder == expected;
  }
  const double programMs = median(programTimes), referenceMs = median(referenceTimes);

  // The same by turns, the process held to the core it runs on.
  cpu_set_t allCores, oneCore;
  sched_getaffinity(0, sizeof allCores, &allCores);
  CPU_ZERO(&oneCore);
  CPU_SET(sched_getcpu(), &oneCore);
  sched_setaffinity(0, sizeof oneCore, &oneCore);
  std::vector<double> programOneCore, referenceOneCore;
  for (int r = 0; r < kRounds; ++r) {
    auto start = Clock::now();
    program();
    programOneCore.push_back(msSince(start));
    start = Clock::now();
    reference();
    referenceOneCore.push_back(msSince(start));
    sameOrder = sameOrder && programOrder == referenceOrder && referenceOrder == expected;
  }
  sched_setaffinity(0, sizeof allCores, &allCores);
  const double programOneMs = median(programOneCore), referenceOneMs = median(referenceOneCore);
  const double oneCoreRatio = programOneMs / referenceOneMs;

  long checksum = 0;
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

  std::printf(
      "%d photos, Exif blocks of %.1f KB on average, warm page cache, median of %d "
      "rounds taken by turns\n",
      kPhotos, exifBytes / 1024.0 / kPhotos, kRounds);
  std::printf("one core, by turns:\n");
  std::printf("  reference: open + read 4 KB + walk to the date + close, sort    %8.2f ms\n",
              referenceOneMs);
  std::printf(
      "  sortList by Exif date (mode 3)                                %8.2f ms  ratio "
      "%.2fx (goal <= 1.00x) %s\n",
      programOneMs, oneCoreRatio, oneCoreRatio <= 1.0 ? "met" : "MISSED");
  std::printf("every core, by turns (the reference on one thread):\n");
  std::printf("  reference: open + read 4 KB + walk to the date + close, sort    %8.2f ms\n",
              referenceMs);
  std::printf(
      "  sortList by Exif date (mode 3)                                %8.2f ms  ratio "
      "%.2fx\n",
      programMs, programMs / referenceMs);
  std::printf(
      "  of which exifDateKey of every file, 1 thread                  %8.2f ms  ratio "
      "%.2fx\n",
      exifKeysOneThreadMs, exifKeysOneThreadMs / referenceMs);
  std::printf("sortList by name (mode 1)                                       %8.2f ms\n",
              nameSortMs);
  std::printf("sortList by file date (mode 2)                                  %8.2f ms\n",
              dateSortMs);
  std::printf("order and count: program %zu, reference %zu photos; %s\n", programOrder.size(),
              referenceOrder.size(), sameOrder ? "the same order in every round" : "ORDERS DIFFER");
  std::printf("load average at the end: %s\n", loadAverage().c_str());
  if (!sameOrder) {
    for (size_t i = 0; i < expected.size(); ++i)
      if (i >= programOrder.size() || i >= referenceOrder.size() ||
          programOrder[i] != expected[i] || referenceOrder[i] != expected[i]) {
        std::fprintf(stderr, "first difference at place %zu: program %s, reference %s, dates %s\n",
                     i + 1, i < programOrder.size() ? programOrder[i].c_str() : "-",
                     i < referenceOrder.size() ? referenceOrder[i].c_str() : "-",
                     expected[i].c_str());
        break;
      }
    return 1;
  }
  return checksum == 42 ? 1 : 0;
}
