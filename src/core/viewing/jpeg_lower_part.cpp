#include "core/viewing/jpeg_lower_part.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/viewing/jpeg_sources.h"

namespace lumika {

namespace {

// Photos below this many pixels decode in well under the time a thread takes to matter.
constexpr long long kMinSplitPixels = 4'000'000;
// The share of the rows the caller decodes: with the Huffman decoding at some 60 % of a
// decode, r rows above and (1 - r) below end together when r = 1 / (2 - 0.6). When the rows
// are rendered as they come in (some 10 % of a decode more, on the other core too), the upper
// part takes more: r = 1.1 / (2 - 0.6).
constexpr double kUpperShare = 0.72;
constexpr double kUpperShareRendered = 0.78;

// How much lower the second decoder's priority is than the caller's (a nice value).
constexpr int kNiceness = 10;

// One split decode at a time (a panorama's next panel, a decode ahead).
std::atomic<bool> splitRunning{false};

// Only trivially destructible objects live in this frame, so the jump back from an error
// skips no destructor.
// state: passing over the rows above first until it can be set from kPassing to kDecoding;
// when the caller withdrew it meanwhile, nothing is written.
bool decodeRows(int fd, Bitmap* bitmap, JDIMENSION first, const std::vector<int>* wanted,
                const std::atomic<bool>* cancel, std::atomic<int>* state, int passing, int decoding,
                std::atomic<int>* passed, char* message) {
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  useJpegErrors(&cinfo, &err);
  if (setjmp(err.jump)) {
    std::memcpy(message, err.message, sizeof err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  limitJpegScans(&cinfo, &err);
  setJpegDescriptorSource(&cinfo, fd);
  jpeg_read_header(&cinfo, TRUE);
  setExactJpegOutput(&cinfo);
  jpeg_calc_output_dimensions(&cinfo);
  const JDIMENSION height = cinfo.output_height;
  if (static_cast<int>(cinfo.output_width) != bitmap->width() ||
      static_cast<int>(height) != bitmap->height() || isCmykJpeg(&cinfo)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "the file changed while it was decoded");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  err.stage = JpegStage::kRows;
  auto skipTo = [&](JDIMENSION y) {
    while (cinfo.output_scanline < y) {
      if (cancel->load(std::memory_order_relaxed) ||
          (y == first && state->load(std::memory_order_relaxed) != passing))
        return false;
      jpeg_skip_scanlines(&cinfo, std::min(static_cast<JDIMENSION>(JpegLowerPart::kPassStep),
                                           y - cinfo.output_scanline));
      passed->store(static_cast<int>(cinfo.output_scanline), std::memory_order_relaxed);
    }
    return cinfo.output_scanline == y;
  };
  int expected = passing;
  bool ok = skipTo(first) && state->compare_exchange_strong(expected, decoding);
  if (ok && wanted->empty()) {
    constexpr JDIMENSION kMaxRows = 16;
    JSAMPROW rows[kMaxRows];
    while (ok && cinfo.output_scanline < height) {
      const JDIMENSION n = std::min(kMaxRows, height - cinfo.output_scanline);
      for (JDIMENSION i = 0; i < n; ++i)
        rows[i] = bitmap->row(static_cast<int>(cinfo.output_scanline + i));
      jpeg_read_scanlines(&cinfo, rows, n);
      ok = !cancel->load(std::memory_order_relaxed);
    }
  } else {
    for (const int y : *wanted) {
      if (!ok || !(ok = skipTo(static_cast<JDIMENSION>(y)))) break;
      JSAMPROW row = bitmap->row(y);
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
  }
  if (!ok) {
    std::snprintf(message, JMSG_LENGTH_MAX, "the decode was stopped");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Every pixel is in; a missing end marker after them does not spoil the picture.
  err.stage = JpegStage::kDone;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

JpegLowerPart::~JpegLowerPart() {
  if (!started()) return;
  cancel();
  std::string ignored;
  finish(ignored);
}

int JpegLowerPart::splitRow(jpeg_decompress_struct* cinfo, const Bitmap& bitmap, bool rendered) {
  // Fresh memory is being faulted in on the other core: a second decoder would only take
  // turns with that.
  if (bitmap.faultingIn()) return 0;
  const long long pixels =
      static_cast<long long>(cinfo->output_width) * static_cast<long long>(cinfo->output_height);
  if (pixels < kMinSplitPixels || jpeg_has_multiple_scans(cinfo) || isCmykJpeg(cinfo) ||
      cinfo->scale_denom != 1)
    return 0;
  if (std::thread::hardware_concurrency() < 2) return 0;
  // At the start of a row of MCUs, so that the rows above are passed over whole.
  const int mcuRows = cinfo->max_v_samp_factor * DCTSIZE;
  const int first =
      static_cast<int>(cinfo->output_height * (rendered ? kUpperShareRendered : kUpperShare)) /
      mcuRows * mcuRows;
  return first > 0 && first < static_cast<int>(cinfo->output_height) ? first : 0;
}

bool JpegLowerPart::start(int fd, Bitmap& bitmap, int first, std::vector<int> wanted) {
  bool expected = false;
  if (started() || !splitRunning.compare_exchange_strong(expected, true)) return false;
  started_ = true;
  state_ = kPassing;
  passed_ = 0;
  fd_ = fd;
  bitmap_ = &bitmap;
  first_ = first;
  wanted_ = std::move(wanted);
  cancel_ = false;
  ok_ = false;
  message_[0] = '\0';
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    started_ = false;
    splitRunning = false;
    return false;
  }
  return true;
}

void JpegLowerPart::run() {
  // Below the caller in priority: on a free core it runs at full speed all the same, but on a
  // core shared with the caller or other work it yields, falls behind and is withdrawn, so
  // the caller is never slowed by it for long.
  const id_t self = static_cast<id_t>(gettid());
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + kNiceness, 19));
  ok_ = decodeRows(fd_, bitmap_, static_cast<JDIMENSION>(first_), &wanted_, &cancel_, &state_,
                   kPassing, kDecoding, &passed_, message_);
}

bool JpegLowerPart::withdraw() {
  int expected = kPassing;
  return state_.compare_exchange_strong(expected, kWithdrawn) || expected == kWithdrawn;
}

bool JpegLowerPart::finish(std::string& message) {
  if (!started()) return true;
  thread_.join();
  splitRunning = false;
  if (state_ == kWithdrawn) return true;
  if (!ok_) message = message_[0] ? message_ : "JPEG decoding failed";
  return ok_;
}

}  // namespace lumika
