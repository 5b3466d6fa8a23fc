#pragma once
// The lower part of a big photo, decoded on a second thread while the caller decodes the rows
// above it. The Huffman-coded data can only be read from its start or from a restart marker.
// In a file with restart markers (many cameras write them) the second decoder starts at the
// marker that begins a row of MCUs about half way down, so no data is decoded twice, and both
// halves end together. Without markers it reads through the upper part's data without making
// its pixels (about 60 % of the work of those rows) and then decodes the lower part; the parts
// are sized so that both end at about the same time, at some 0.75 of the time of one whole
// decode. The rows are the whole decode's to the byte: each decoder makes its rows the one way
// libjpeg does.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/viewing/bitmap.h"
#include "core/viewing/jpeg_setup.h"

namespace lumika {

class JpegLowerPart {
 public:
  JpegLowerPart() = default;
  ~JpegLowerPart();
  JpegLowerPart(const JpegLowerPart&) = delete;
  JpegLowerPart& operator=(const JpegLowerPart&) = delete;

  // Where a decode whose output size is known is split. first: the first row of the lower
  // part, or 0 when it is not worth splitting: a small photo, a multi-scan (progressive) file,
  // CMYK, a reduced decode, one core, a bitmap whose fresh memory is still being faulted in.
  // restartInterval: when not 0, the lower part's data starts with this restart interval
  // (counted from 0) and the caller decodes the rows up to first and row first itself (the
  // lower part's decoder, starting afresh there, lacks the rows above that row needs); when
  // 0, the second decoder passes over the rows above and makes rows first.. .
  struct Split {
    int first = 0;
    int restartInterval = 0;
    // The rows the caller decodes itself: 0..upperEnd-1.
    int upperEnd() const { return restartInterval > 0 ? first + 1 : first; }
  };
  // rendered: the caller's rows are rendered on another thread as they come in.
  static Split chooseSplit(jpeg_decompress_struct* cinfo, const Bitmap& bitmap, bool rendered);

  // Starts the decode of the lower part of split of the file open as fd (read with pread)
  // into bitmap, which has the photo's size: rows split.upperEnd().. . wanted: the rows to
  // fill, ascending, the last row among them, none above upperEnd; empty for every row. False
  // when another split decode is running (it would only take turns with this one on the
  // same cores) or no thread could be started.
  bool start(int fd, Bitmap& bitmap, const Split& split, std::vector<int> wanted);
  bool started() const { return thread_.joinable(); }
  // Called by the upper part's decoder when it reaches the lower part: true when the second
  // decoder is making the lower part's rows (wait for them with finish). False when it is
  // still passing over the rows above (or, at a restart marker, has not begun), as when its
  // core is busy with other work, or it found no restart marker where it looked: it is
  // withdrawn then (it writes no row) and the caller decodes the rest itself.
  bool handOver() { return !withdraw(); }
  // Called by the upper part's decoder as it goes (upperRow: its next row): false once the
  // second decoder has fallen behind it in passing over the rows, which happens only when its
  // core is busy with other work. It is best withdrawn then.
  bool keepsUp(int upperRow) const {
    return passed_.load(std::memory_order_relaxed) + kPassStep >= upperRow;
  }
  // Withdraws the second decoder unless it is making the lower part's rows already; true when
  // it was withdrawn (it writes no row, the caller decodes the rest itself).
  bool withdraw();
  // How many rows the second decoder passes over between looks at whether it is withdrawn.
  // Each pass also makes the rows just before its end (the chroma upsampling needs them), so
  // much shorter steps would cost a good part of what passing over saves.
  static constexpr int kPassStep = 512;
  // The upper part failed: the lower one stops as soon as it can.
  void cancel() { cancel_ = true; }
  // Waits for the decode: true when every row it was to fill is in, or it was withdrawn; else
  // message says why.
  bool finish(std::string& message);
  // The lower part's rows were made here (not withdrawn); valid after finish.
  bool madeRows() const { return started_ && state_ == kDecoding; }

 private:
  void run();

  enum State { kPassing, kDecoding, kWithdrawn };
  std::thread thread_;
  bool started_ = false;
  std::atomic<bool> cancel_{false};
  std::atomic<int> state_{kPassing};
  std::atomic<int> passed_{0};  // the rows passed over so far
  int fd_ = -1;
  Bitmap* bitmap_ = nullptr;
  Split split_;
  std::vector<int> wanted_;
  // From a restart marker: the file's headers, the frame's height made the lower part's.
  std::vector<unsigned char> header_;
  bool ok_ = false;
  char message_[JMSG_LENGTH_MAX] = {};
};

}  // namespace lumika
