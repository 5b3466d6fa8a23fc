#include "core/viewing/jpeg_lower_part.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>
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
// Chunks cut at restart markers: about this many. More make the wait for the other
// decoder's last chunk shorter; each costs a fresh decoder and one row of MCUs decoded twice.
constexpr int kChunks = 10;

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

bool preadAll(int fd, unsigned char* p, size_t n, off_t at, size_t* got) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, p + done, n - done, at + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  *got = done;
  return done == n;
}

// The file's headers up to its image data (to the end of the start-of-scan segment), and
// where the frame's height is in them; false when they cannot be read.
bool readHeaders(int fd, std::vector<unsigned char>& header, size_t* heightAt) {
  constexpr size_t kStep = 64 * 1024;
  header.clear();
  // Makes the first n bytes readable.
  auto have = [&](size_t n) {
    while (header.size() < n) {
      const size_t old = header.size();
      header.resize(old + kStep);
      size_t got = 0;
      preadAll(fd, header.data() + old, kStep, static_cast<off_t>(old), &got);
      header.resize(old + got);
      if (got == 0) return false;
    }
    return true;
  };
  if (!have(2) || header[0] != 0xFF || header[1] != 0xD8) return false;
  size_t pos = 2;
  bool frame = false;
  for (;;) {
    // A marker: one or more 0xFF, then its code.
    if (!have(pos + 1) || header[pos] != 0xFF) return false;
    while (have(pos + 1) && header[pos] == 0xFF) ++pos;
    if (!have(pos + 3)) return false;
    const unsigned char code = header[pos++];
    if (code == 0x01 || (code >= JPEG_RST0 && code <= JPEG_RST0 + 7)) continue;
    const size_t length = static_cast<size_t>(header[pos]) << 8 | header[pos + 1];
    if (length < 2 || !have(pos + length)) return false;
    const bool sof = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (sof) {
      if (length < 7) return false;
      *heightAt = pos + 3;
      frame = true;
    }
    pos += length;
    if (code == 0xDA) {
      header.resize(pos);
      return frame;
    }
  }
}

// offsets[i] (i = 1 .. offsets.size() - 1): the offset just after the restart marker that
// ends interval i * every - 1 of the image data starting at `from`. False when another marker
// comes first or a marker's number is not the one due.
bool restartOffsets(int fd, off_t from, long long every, std::vector<off_t>& offsets) {
  std::vector<unsigned char> buffer(256 * 1024);
  off_t at = from;
  bool ff = false;
  long long seen = 0;
  size_t next = 1;
  while (next < offsets.size()) {
    size_t n = 0;
    preadAll(fd, buffer.data(), buffer.size(), at, &n);
    if (n == 0) return false;
    const unsigned char* p = buffer.data();
    size_t i = 0;
    while (i < n && next < offsets.size()) {
      if (ff) {
        const unsigned char code = p[i++];
        if (code == 0xFF) continue;
        ff = false;
        if (code == 0) continue;  // a stuffed byte
        if (code < JPEG_RST0 || code > JPEG_RST0 + 7 || code != JPEG_RST0 + (seen & 7))
          return false;
        if (++seen == static_cast<long long>(next) * every)
          offsets[next++] = at + static_cast<off_t>(i);
        continue;
      }
      const void* found = std::memchr(p + i, 0xFF, n - i);
      if (!found) break;
      i = static_cast<size_t>(static_cast<const unsigned char*>(found) - p) + 1;
      ff = true;
    }
    at += static_cast<off_t>(n);
  }
  return true;
}

// One chunk from its restart marker: header (the file's headers, the frame's height that of
// the chunk and the row of MCUs below it, or of the rest of the photo for the last chunk)
// and then the image data from dataOffset on. The chunk's first row lacks the rows above it
// and is not written; rows first+1 .. last are. Only trivially destructible objects live in
// this frame.
bool decodeChunk(int fd, const std::vector<unsigned char>* header, off_t dataOffset,
                 int interval, Bitmap* bitmap, int first, int last, bool lastChunk,
                 const std::vector<int>* wanted, const std::atomic<bool>* cancel, char* message) {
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
  setJpegRestartSource(&cinfo, header->data(), header->size(), fd, dataOffset, interval);
  jpeg_read_header(&cinfo, TRUE);
  setExactJpegOutput(&cinfo);
  jpeg_calc_output_dimensions(&cinfo);
  if (static_cast<int>(cinfo.output_width) != bitmap->width() ||
      static_cast<int>(cinfo.output_height) <= last - first || isCmykJpeg(&cinfo)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "the file changed while it was decoded");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  err.stage = JpegStage::kRows;
  const JDIMENSION end = static_cast<JDIMENSION>(last - first + 1);  // local rows to read
  JSAMPARRAY scratch = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                  JPOOL_IMAGE, cinfo.output_width * 3, 1);
  bool ok = true;
  if (wanted->empty()) {
    jpeg_read_scanlines(&cinfo, scratch, 1);
    constexpr JDIMENSION kMaxRows = 16;
    JSAMPROW rows[kMaxRows];
    while (ok && cinfo.output_scanline < end) {
      const JDIMENSION n = std::min(kMaxRows, end - cinfo.output_scanline);
      for (JDIMENSION i = 0; i < n; ++i)
        rows[i] = bitmap->row(first + static_cast<int>(cinfo.output_scanline + i));
      jpeg_read_scanlines(&cinfo, rows, n);
      ok = !cancel->load(std::memory_order_relaxed);
    }
  } else {
    for (auto it = std::upper_bound(wanted->begin(), wanted->end(), first);
         ok && it != wanted->end() && *it <= last; ++it) {
      const JDIMENSION local = static_cast<JDIMENSION>(*it - first);
      if (local > cinfo.output_scanline) jpeg_skip_scanlines(&cinfo, local - cinfo.output_scanline);
      if (cinfo.output_scanline != local) {
        ok = false;
        break;
      }
      JSAMPROW row = bitmap->row(*it);
      jpeg_read_scanlines(&cinfo, &row, 1);
      ok = !cancel->load(std::memory_order_relaxed);
    }
    // Every byte of the chunk is read all the same, so damage in it fails the decode.
    if (ok && cinfo.output_scanline < end) {
      jpeg_skip_scanlines(&cinfo, end - 1 - cinfo.output_scanline);
      jpeg_read_scanlines(&cinfo, scratch, 1);
    }
  }
  if (!ok) {
    std::snprintf(message, JMSG_LENGTH_MAX, "the decode was stopped");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The last chunk reads the file to its end; the others stop in the row of MCUs below them,
  // whose data the next chunk reads.
  err.stage = JpegStage::kDone;
  if (lastChunk) jpeg_finish_decompress(&cinfo);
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

JpegLowerPart::Split JpegLowerPart::chooseSplit(jpeg_decompress_struct* cinfo,
                                                const Bitmap& bitmap, bool rendered) {
  // Fresh memory is being faulted in on the other core: a second decoder would only take
  // turns with that.
  if (bitmap.faultingIn()) return {};
  const long long pixels =
      static_cast<long long>(cinfo->output_width) * static_cast<long long>(cinfo->output_height);
  if (pixels < kMinSplitPixels || jpeg_has_multiple_scans(cinfo) || isCmykJpeg(cinfo) ||
      cinfo->scale_denom != 1)
    return {};
  if (std::thread::hardware_concurrency() < 2) return {};
  const int height = static_cast<int>(cinfo->output_height);
  // At the start of a row of MCUs.
  const int mcuRows = cinfo->max_v_samp_factor * DCTSIZE;
  // A restart interval that begins a row of MCUs: with k intervals of r MCUs before it and n
  // MCUs in a row, k r is a multiple of n, so k is a multiple of n / gcd(r, n), every
  // r / gcd(r, n) rows of MCUs. (A scan of one component is read a block at a time: only
  // one whose blocks are its rows of MCUs is split there.)
  const long long interval = cinfo->restart_interval, perRow = cinfo->MCUs_per_row;
  if (interval > 0 && perRow > 0 && (cinfo->comps_in_scan > 1 || cinfo->max_v_samp_factor == 1)) {
    const long long g = std::gcd(interval, perRow);
    const long long intervalsPerStep = perRow / g, stepRows = interval / g * mcuRows;
    const long long steps = std::max(1LL, std::llround(double(height) / kChunks / stepRows));
    const long long chunkRows = steps * stepRows;
    if (chunkRows < height && steps * intervalsPerStep <= INT_MAX / kChunks / 4)
      return {static_cast<int>(chunkRows), static_cast<int>(steps * intervalsPerStep), mcuRows};
  }
  (void)rendered;
  // So that the rows above are passed over whole.
  const int first =
      static_cast<int>(height * (rendered ? kUpperShareRendered : kUpperShare)) / mcuRows * mcuRows;
  if (first <= 0 || first >= height) return {};
  return {first, 0};
}

bool JpegLowerPart::start(int fd, Bitmap& bitmap, const Split& split, std::vector<int> wanted) {
  bool expected = false;
  if (started() || !splitRunning.compare_exchange_strong(expected, true)) return false;
  started_ = true;
  state_ = kPassing;
  // A decoder that starts at restart markers passes over nothing: it is never behind.
  passed_ = split.restartInterval > 0 ? INT_MAX / 2 : 0;
  chunks_ = split.restartInterval > 0 ? (bitmap.height() + split.first - 1) / split.first : 0;
  // The caller has chunk 0; the second decoder none.
  claims_ = static_cast<uint64_t>(chunks_) << 32 | 1u;
  fd_ = fd;
  bitmap_ = &bitmap;
  split_ = split;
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
  if (inChunks()) {
    runChunks();
    return;
  }
  // Below the caller in priority: on a free core it runs at full speed all the same, but on a
  // core shared with the caller or other work it yields, falls behind and is withdrawn, so
  // the caller is never slowed by it for long.
  const id_t self = static_cast<id_t>(gettid());
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + kNiceness, 19));
  ok_ = decodeRows(fd_, bitmap_, static_cast<JDIMENSION>(split_.first), &wanted_, &cancel_,
                   &state_, kPassing, kDecoding, &passed_, message_);
}

int JpegLowerPart::claimRows(int next) {
  const int height = bitmap_->height();
  uint64_t c = claims_.load();
  for (;;) {
    const int mainNext = static_cast<int>(c & 0xFFFFFFFFu), low = static_cast<int>(c >> 32);
    const int limit =
        mainNext >= chunks_ ? height : std::min(height, mainNext * split_.first + 1);
    if (next < limit || mainNext >= low) return limit;
    const uint64_t taken = (c & ~uint64_t{0xFFFFFFFFu}) | static_cast<uint32_t>(mainNext + 1);
    claims_.compare_exchange_weak(c, taken);
  }
}

int JpegLowerPart::claimChunk() {
  uint64_t c = claims_.load();
  for (;;) {
    const int mainNext = static_cast<int>(c & 0xFFFFFFFFu), low = static_cast<int>(c >> 32);
    const int chunk = low - 1;
    if (chunk < mainNext || chunk < 1 || cancel_) return -1;
    const uint64_t taken = static_cast<uint64_t>(chunk) << 32 | static_cast<uint32_t>(mainNext);
    if (claims_.compare_exchange_weak(c, taken)) return chunk;
  }
}

void JpegLowerPart::runChunks() {
  // Nothing is decoded twice: at the caller's priority, so a core shared with other work
  // still gives the decode its share.
  ok_ = true;
  size_t heightAt = 0;
  std::vector<off_t> offsets(static_cast<size_t>(chunks_));
  if (!readHeaders(fd_, header_, &heightAt) ||
      !restartOffsets(fd_, static_cast<off_t>(header_.size()), split_.restartInterval, offsets))
    return;  // no markers where the header said: the caller takes every chunk
  const int height = bitmap_->height();
  for (int chunk; (chunk = claimChunk()) >= 0;) {
    const int first = chunk * split_.first;
    const bool lastChunk = chunk == chunks_ - 1;
    const int last = lastChunk ? height - 1 : first + split_.first;
    // The chunk and the row of MCUs below it, whose first row is the chunk's last.
    const int rows = lastChunk ? height - first : std::min(height - first, split_.first + split_.mcuRows);
    header_[heightAt] = static_cast<unsigned char>(rows >> 8);
    header_[heightAt + 1] = static_cast<unsigned char>(rows & 0xFF);
    if (!decodeChunk(fd_, &header_, offsets[static_cast<size_t>(chunk)],
                     chunk * split_.restartInterval, bitmap_, first, last, lastChunk, &wanted_,
                     &cancel_, message_)) {
      ok_ = false;
      return;
    }
  }
}

bool JpegLowerPart::withdraw() {
  int expected = kPassing;
  return state_.compare_exchange_strong(expected, kWithdrawn) || expected == kWithdrawn;
}

bool JpegLowerPart::finish(std::string& message) {
  if (!started()) return true;
  thread_.join();
  splitRunning = false;
  if (!inChunks() && state_ == kWithdrawn) return true;
  if (!ok_) message = message_[0] ? message_ : "JPEG decoding failed";
  return ok_;
}

}  // namespace lumika
