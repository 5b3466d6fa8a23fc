/*
 * Keeps a 24-bit picture in memory that is reused: resize reallocates only when the bytes needed
 * exceed capacity_. Buffers under kMappedFrom come from new[], larger ones from an anonymous
 * mapping aligned to a huge page, and a MappingFaultIn thread pre-faults that mapping from its
 * end. The deleter records the mapped size, so each buffer is freed the way it was taken.
 * stopFaultIn must run before a mapping is released, and release, resize, move assignment and the
 * destructor all call it first.
 */
#include "core/viewing/bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <cstring>
#include <new>

namespace lumika {

namespace {

// 2 MiB, the huge page size used both for alignment and as the fault-in chunk.
constexpr size_t kHugePage = size_t{2} << 20;
// From this size on a picture gets a mapping of its own.
constexpr size_t kMappedFrom = size_t{8} << 20;

}  // namespace

// Faults in the pages of [start, start + size) without changing what they hold
// (MADV_POPULATE_WRITE), a huge page at a time from the end backwards, until stopped.
class MappingFaultIn {
 public:
  MappingFaultIn(uint8_t* start, size_t size)
      : thread_([this, start, size] {
          // Stop is checked once per chunk, so the destructor waits for at most one 2 MB populate.
          // Example: size 6 MB is populated as [4,6), [2,4), [0,2) MB.
          for (size_t end = size; end > 0 && !stop_.load(std::memory_order_relaxed);) {
            const size_t begin = end > kHugePage ? end - kHugePage : 0;
            // On any madvise failure the walk ends; the remaining pages still fault in when they
            // are first written.
            if (madvise(start + begin, end - begin, MADV_POPULATE_WRITE) != 0) break;
            end = begin;
          }
          // Set whether the walk finished, was stopped or failed, so faultingIn() turns false in
          // every case.
          done_ = true;
        }) {}
  ~MappingFaultIn() {
    // The join must finish before the caller unmaps the memory, because the thread still touches
    // it.
    stop_ = true;
    thread_.join();
  }
  bool done() const { return done_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

void MappingFaultInStop::operator()(MappingFaultIn* f) const { delete f; }

bool Bitmap::faultingIn() const { return faultIn_ && !faultIn_->done(); }

void PixelMemoryFree::operator()(uint8_t* p) const {
  // A nonzero size is the rounded mapping length from allocate, which munmap needs exactly.
  if (mapped)
    munmap(p, mapped);
  else
    delete[] p;
}

std::unique_ptr<uint8_t, PixelMemoryFree> Bitmap::allocate(size_t bytes) {
  // With nothrow, a failed new[] yields null, which resize treats as no memory.
  if (bytes < kMappedFrom) return {new (std::nothrow) uint8_t[bytes], PixelMemoryFree{}};
  // Huge pages need a 2 MB aligned start: map one page more and cut the ends off.
  const size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // One extra huge page leaves room to slide the start to a 2 MB boundary. Example: 9 MB rounds to
  // size 10 MB, and 12 MB is mapped.
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (raw == MAP_FAILED) return {nullptr, PixelMemoryFree{}};
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  // The head and tail trimmed always add up to kHugePage. Example: a start 1 MB past a boundary
  // trims 1 MB at the head and 1 MB at the tail.
  const size_t tail = start + size + kHugePage - (aligned + size);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  auto* p = reinterpret_cast<uint8_t*>(aligned);
  madvise(p, size, MADV_HUGEPAGE);  // a hint: without huge pages the memory works the same
  return {p, PixelMemoryFree{size}};
}

Bitmap::Bitmap(int width, int height) { resize(width, height); }

Bitmap::Bitmap(const Bitmap& other) { *this = other; }

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  stopFaultIn();
  // Moving data_ frees the old buffer, which is why its fault-in was stopped first.
  data_ = std::move(other.data_);
  faultIn_ = std::move(other.faultIn_);
  capacity_ = std::exchange(other.capacity_, 0);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  stride_ = std::exchange(other.stride_, 0);
  return *this;
}

Bitmap::~Bitmap() { stopFaultIn(); }

void Bitmap::stopFaultIn() { faultIn_.reset(); }

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  // On failure this bitmap is left empty. Equal widths give equal strides, so one memcpy covers
  // every row.
  if (!resize(other.width_, other.height_)) return *this;
  if (!other.empty())
    std::memcpy(data_.get(), other.data_.get(), static_cast<size_t>(stride_) * height_);
  return *this;
}

bool Bitmap::resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = stride_ = 0;
    // Zero sizes are a valid empty bitmap; negative ones fail. Capacity is kept either way.
    return width == 0 || height == 0;
  }
  // The 64-bit product avoids int overflow before the limit check.
  if (static_cast<int64_t>(width) * height > kMaxPixels) {
    width_ = height_ = stride_ = 0;
    return false;
  }
  // Rows are rounded up to 4 bytes. Example: width 5 gives 15 bytes, so stride 16.
  const int stride = (width * 3 + 3) & ~3;
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  if (bytes > capacity_) {
    // The old buffer is freed before allocating, so both are never held at once.
    stopFaultIn();
    data_.reset();
    capacity_ = 0;
    data_ = allocate(bytes);
    if (!data_) {
      width_ = height_ = stride_ = 0;
      return false;
    }
    capacity_ = bytes;
    if (data_.get_deleter().mapped) {
      try {
        faultIn_.reset(new MappingFaultIn(data_.get(), data_.get_deleter().mapped));
      } catch (const std::system_error&) {
        // No thread to be had: the pages are faulted in as they are written.
      }
    }
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
  return true;
}

bool Bitmap::reserve(int width, int height) {
  const bool ok = resize(width, height);
  // Only the size is cleared; the memory and any running fault-in stay for the next resize.
  width_ = height_ = stride_ = 0;
  return ok;
}

void Bitmap::release() {
  stopFaultIn();
  data_.reset();
  capacity_ = 0;
  width_ = height_ = stride_ = 0;
}

void Bitmap::emptyAfterFailure(size_t capacityBefore) {
  // Capacity that grew during the load is freed; otherwise the memory is kept.
  if (capacity_ > capacityBefore)
    release();
  else
    resize(0, 0);
}

void Bitmap::fill(Rgb c) { fillRect(0, 0, width_, height_, c); }

void Bitmap::fillRect(int x, int y, int w, int h, Rgb c) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int yy = y0; yy < y1; ++yy) {
    uint8_t* p = row(yy) + 3 * x0;
    // In a grey colour all three bytes are equal, so one memset fills the row.
    if (c.r == c.g && c.g == c.b) {
      std::memset(p, c.r, static_cast<size_t>(x1 - x0) * 3);
      continue;
    }
    for (int xx = x0; xx < x1; ++xx, p += 3) {
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  }
}

QImage Bitmap::view() const {
  if (empty()) return QImage();
  return QImage(data_.get(), width_, height_, stride_, QImage::Format_BGR888);
}

Bitmap Bitmap::fromImage(const QImage& image) {
  Bitmap out;
  if (image.isNull()) return out;
  // QImage rows may be padded differently, so only width * 3 bytes are copied per row.
  const QImage converted = image.convertToFormat(QImage::Format_BGR888);
  if (!out.resize(converted.width(), converted.height())) return out;
  const size_t rowBytes = static_cast<size_t>(out.width_) * 3;
  for (int y = 0; y < out.height_; ++y) std::memcpy(out.row(y), converted.constScanLine(y), rowBytes);
  return out;
}

bool Bitmap::samePixels(const Bitmap& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  // Padding bytes at the end of each row are ignored.
  const size_t rowBytes = static_cast<size_t>(width_) * 3;
  for (int y = 0; y < height_; ++y)
    if (std::memcmp(row(y), other.row(y), rowBytes) != 0) return false;
  return true;
}

}  // namespace lumika
