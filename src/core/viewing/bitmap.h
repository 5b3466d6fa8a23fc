#pragma once
// A 24-bit picture: rows of blue, green, red bytes, each row padded to 4 bytes, the layout
// of a Windows DIB and of QImage::Format_BGR888. Its memory is kept when it is resized to a
// smaller or equal size, so that the long-lived working pictures are not reallocated (and
// touched afresh) for every photo.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumika {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Gives a bitmap's pixel memory back, the way it was taken.
struct PixelMemoryFree {
  size_t mapped = 0;  // bytes mapped; 0 for memory from new[]
  void operator()(uint8_t* p) const;
};

class MappingFaultIn;
// Stops a fault-in and waits for it.
struct MappingFaultInStop {
  void operator()(MappingFaultIn* f) const;
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  // New size; the contents are undefined afterwards. Returns false (and leaves the bitmap
  // empty) when the size is absurd or the memory cannot be had.
  bool resize(int width, int height);
  // Gives the memory back.
  void release();
  // Makes room for a width x height picture ahead of it (a big one's memory is faulted in
  // on another thread meanwhile); the bitmap is empty afterwards. False when the size is
  // absurd or the memory cannot be had.
  bool reserve(int width, int height);
  // Empties the bitmap after a load that failed: memory taken for that load (beyond the
  // capacityBefore the bitmap had when it began) is given back, so that a broken or hostile
  // file leaves nothing behind; memory the bitmap already had is kept for the next photo.
  void emptyAfterFailure(size_t capacityBefore);
  // Bytes of pixel memory held.
  size_t capacity() const { return capacity_; }
  // Fresh memory is still being faulted in on another thread (see faultIn_).
  bool faultingIn() const;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  uint8_t* row(int y) { return data_.get() + static_cast<size_t>(y) * stride_; }
  const uint8_t* row(int y) const { return data_.get() + static_cast<size_t>(y) * stride_; }

  // Single pixels, for tests and reference code; hot loops use row().
  Rgb pixel(int x, int y) const {
    const uint8_t* p = row(y) + 3 * x;
    return {p[2], p[1], p[0]};
  }
  void setPixel(int x, int y, Rgb c) {
    uint8_t* p = row(y) + 3 * x;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
  }
  void fill(Rgb c);
  void fillRect(int x, int y, int w, int h, Rgb c);

  // A QImage over the same bytes (no copy); valid while this bitmap is neither resized nor
  // destroyed.
  QImage view() const;
  // A copy of a QImage of any format, as 24 bits.
  static Bitmap fromImage(const QImage& image);

  bool samePixels(const Bitmap& other) const;

  // The largest picture accepted: 30000 x 30000 pixels, 2.7 GB.
  static constexpr int64_t kMaxPixels = 900'000'000;

 private:
  // Large pictures live in their own mapping of huge pages: a photo's first show touches tens
  // of megabytes of fresh memory, and faulting it in 2 MB at a time instead of 4 kB is many
  // times faster.
  static std::unique_ptr<uint8_t, PixelMemoryFree> allocate(size_t bytes);
  // Stops the fault-in of a fresh mapping (before the mapping goes).
  void stopFaultIn();

  std::unique_ptr<uint8_t, PixelMemoryFree> data_;
  // A fresh mapping's pages are faulted in on another thread from its end backwards while the
  // first picture is written into it from the top: the two cores share the cost.
  std::unique_ptr<MappingFaultIn, MappingFaultInStop> faultIn_;
  size_t capacity_ = 0;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

}  // namespace lumika
