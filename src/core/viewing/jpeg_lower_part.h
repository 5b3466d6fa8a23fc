#pragma once
// The lower part of a big photo, decoded on a second thread while the caller decodes the rows
// above it. The Huffman-coded data can only be read from its start or from a restart marker.
// In a file with restart markers (many cameras write them) the photo is cut into some ten
// chunks at markers that begin a row of MCUs: the caller decodes from the top down and the
// second decoder takes chunks from the bottom up, each from its marker, until they meet, so
// no data is decoded twice and neither waits for the other for long, even when the other's
// core is busy. Without markers the second decoder reads through the upper part's data
// without making its pixels (about 60 % of the work of those rows) and then decodes the lower
// part; the parts are sized so that both end at about the same time, at some 0.75 of the time
// of one whole decode. The rows are the whole decode's to the byte: each decoder makes its
// rows the one way libjpeg does.
#include <atomic>
#include <cstdint>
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
  // restartInterval: when not 0, the photo is cut into chunks of `first` rows (the last one
  // shorter), each beginning with a restart interval whose number is a multiple of this, and
  // mcuRows is the height of a row of MCUs. The row where a chunk begins is made by the
  // decoder of the chunk above (a decoder starting afresh at the marker lacks the rows above
  // it that row needs), so chunk i holds rows i first + 1 .. (i + 1) first, chunk 0 row 0
  // too. When 0, the second decoder passes over the rows above and makes rows first.. .
  struct Split {
    int first = 0;
    int restartInterval = 0;
    int mcuRows = 0;
    // The rows the caller decodes before it asks for more: 0..upperEnd-1.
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
  // Cut into chunks at restart markers.
  bool inChunks() const { return split_.restartInterval > 0; }
  // In chunks: called by the caller's decoder before it reads row next; the rows it may
  // read, 0..limit-1. It takes the chunks it goes into, up to the first one the second
  // decoder has taken (it reads that chunk's first row and stops there).
  int claimRows(int next);
  // Called by the upper part's decoder when it reaches the lower part: true when the second
  // decoder is making the lower part's rows (wait for them with finish). False when it is
  // still passing over the rows above, as when its core is busy with other work: it is
  // withdrawn then (it writes no row) and the caller decodes the rest itself. In chunks
  // always true: the caller stopped where the second decoder's chunks begin.
  bool handOver() { return inChunks() || !withdraw(); }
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
  // The lower part's rows were made here (not withdrawn; in chunks, some chunk was taken);
  // valid after finish.
  bool madeRows() const {
    return started_ && (inChunks() ? helperLow() < chunks_ : state_ == kDecoding);
  }

 private:
  void run();
  void runChunks();
  // The chunk the second decoder takes next, or -1 when the caller has reached it.
  int claimChunk();
  int helperLow() const { return static_cast<int>(claims_.load() >> 32); }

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
  // In chunks: how many; the file's headers; the chunks taken, the caller's (low half: the
  // first it has not taken) and the second decoder's (high half: the lowest it has taken).
  int chunks_ = 0;
  std::vector<unsigned char> header_;
  std::atomic<uint64_t> claims_{0};
  bool ok_ = false;
  char message_[JMSG_LENGTH_MAX] = {};
};

}  // namespace lumika
