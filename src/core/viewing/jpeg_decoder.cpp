#include "core/viewing/jpeg_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/viewing/jpeg_lower_part.h"
#include "core/viewing/jpeg_setup.h"
#include "core/viewing/jpeg_sources.h"

namespace lumika {

namespace {

// Whether dataSize bytes (the whole file) can possibly hold the picture. Huffman-coded data
// carries the DC coefficient of every block of every component, in the scans of a sequential
// file as in the DC scans of a progressive one, and each costs at least one bit: a file
// claiming a huge picture with a few kilobytes of data is refused before libjpeg or the bitmap
// takes memory for it. Arithmetic coding has no such lower bound.
bool dataCanHoldPicture(const jpeg_decompress_struct* cinfo, uint64_t dataSize) {
  if (cinfo->arith_code) return true;
  uint64_t blocks = 0;
  for (int i = 0; i < cinfo->num_components; ++i) {
    const jpeg_component_info& c = cinfo->comp_info[i];
    blocks += uint64_t{c.width_in_blocks} * c.height_in_blocks;
  }
  return dataSize >= blocks / 8;
}

// The rows to fill of a width x height picture, ascending, ending with the last row: reading
// that one makes the decoder go through the whole image data. False when every row is wanted.
bool chooseRows(const RowChoice& choice, int width, int height, std::vector<int>& rows) {
  std::optional<std::vector<int>> wanted = choice(width, height);
  if (!wanted) return false;
  rows = std::move(*wanted);
  std::erase_if(rows, [height](int y) { return y < 0 || y >= height; });
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty() || rows.back() != height - 1) rows.push_back(height - 1);
  if (rows.size() < static_cast<size_t>(height)) return true;
  rows.clear();
  return false;
}

inline uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// A decode of a file that may hand its lower part to a second thread.
struct SplitDecode {
  int fd = -1;
  JpegLowerPart lower;
};

// Starts the lower part of a big photo on the second thread (only the rows of rows->rows from
// there on, when rows is given); the first row this decoder leaves to it, or the photo's
// height.
JDIMENSION startLowerPart(SplitDecode& split, jpeg_decompress_struct* cinfo, Bitmap& bitmap,
                          const RowRequest* rows, bool rendered) {
  const JpegLowerPart::Split where = JpegLowerPart::chooseSplit(cinfo, bitmap, rendered);
  if (where.first <= 0) return cinfo->output_height;
  const int end = where.upperEnd();
  std::vector<int> lowerRows;
  if (rows)
    lowerRows.assign(std::lower_bound(rows->rows.begin(), rows->rows.end(), end),
                     rows->rows.end());
  if (!split.lower.start(split.fd, bitmap, where, std::move(lowerRows)))
    return cinfo->output_height;
  return static_cast<JDIMENSION>(end);
}

// While the lower part is left to a second decoder: end is where this one stops, next the row
// it reads next. In chunks, it takes chunks as it goes until it meets the second decoder's.
// Else, when that decoder falls behind, it is withdrawn and end moves to the photo's end.
void checkLowerPart(SplitDecode* split, const jpeg_decompress_struct* cinfo, JDIMENSION* end,
                    JDIMENSION next) {
  if (!split || *end == cinfo->output_height) return;
  if (split->lower.inChunks()) {
    if (next >= *end) *end = static_cast<JDIMENSION>(split->lower.claimRows(static_cast<int>(next)));
    return;
  }
  if (split->lower.keepsUp(static_cast<int>(cinfo->output_scanline))) return;
  if (split->lower.withdraw()) *end = cinfo->output_height;
}

// Reads the rows of wanted from the decoder's position up to *end (not included). The rows
// between are skipped: libjpeg still decodes their data, but leaves out the colour conversion
// and the writing of most of them.
bool readSomeRows(jpeg_decompress_struct* cinfo, Bitmap* bitmap, const std::vector<int>& wanted,
                  JDIMENSION* end, SplitDecode* split, JpegErrors* err) {
  for (const int y : wanted) {
    if (static_cast<JDIMENSION>(y) < cinfo->output_scanline) continue;
    checkLowerPart(split, cinfo, end, static_cast<JDIMENSION>(y));
    if (static_cast<JDIMENSION>(y) >= *end) break;
    if (static_cast<JDIMENSION>(y) > cinfo->output_scanline)
      jpeg_skip_scanlines(cinfo, static_cast<JDIMENSION>(y) - cinfo->output_scanline);
    if (cinfo->output_scanline != static_cast<JDIMENSION>(y)) {
      std::snprintf(err->message, JMSG_LENGTH_MAX, "row %d was skipped", y);
      return false;
    }
    JSAMPROW row = bitmap->row(y);
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  return true;
}

// Reads every row from the decoder's position up to *end (not included).
void readAllRows(jpeg_decompress_struct* cinfo, Bitmap* bitmap, DecodeObserver* observer,
                 JDIMENSION* end, SplitDecode* split) {
  constexpr JDIMENSION kMaxRows = 16;
  JSAMPROW rows[kMaxRows];
  for (;;) {
    checkLowerPart(split, cinfo, end, cinfo->output_scanline);
    if (cinfo->output_scanline >= *end) break;
    const JDIMENSION n = std::min(kMaxRows, *end - cinfo->output_scanline);
    for (JDIMENSION i = 0; i < n; ++i)
      rows[i] = bitmap->row(static_cast<int>(cinfo->output_scanline + i));
    jpeg_read_scanlines(cinfo, rows, n);
    if (observer) observer->rowsFinal(static_cast<int>(cinfo->output_scanline));
  }
}

// Runs the decode of a prepared decompressor. Only trivially destructible objects live in
// this frame, so the jump back from an error skips no destructor.
// rows: when given (and not observed), only the rows its choice picks are filled; the rows
// filled are left in it, or it is emptied when every row is.
// split: when given, a big photo's lower part is decoded on a second thread (see
// JpegLowerPart); the caller waits for it.
bool runDecode(jpeg_decompress_struct* cinfo, JpegErrors* err, uint64_t dataSize, Bitmap* bitmap,
               const JpegScaling* scaling, DecodeObserver* observer, RowRequest* rows,
               SplitDecode* split) {
  if (setjmp(err->jump)) return false;
  jpeg_read_header(cinfo, TRUE);
  if (static_cast<int64_t>(cinfo->image_width) * cinfo->image_height > Bitmap::kMaxPixels) {
    std::snprintf(err->message, JMSG_LENGTH_MAX, "picture of %ux%u pixels is too large",
                  cinfo->image_width, cinfo->image_height);
    return false;
  }
  if (!dataCanHoldPicture(cinfo, dataSize)) {
    std::snprintf(err->message, JMSG_LENGTH_MAX, "%llu bytes cannot hold a picture of %ux%u pixels",
                  static_cast<unsigned long long>(dataSize), cinfo->image_width,
                  cinfo->image_height);
    return false;
  }
  setExactJpegOutput(cinfo);
  if (scaling) {
    if (scaling->chooseDenominator) {
      cinfo->scale_denom = 4;
      jpeg_calc_output_dimensions(cinfo);
      const int denom = scaling->chooseDenominator(static_cast<int>(cinfo->output_width),
                                                   static_cast<int>(cinfo->output_height));
      cinfo->scale_denom = denom == 2 || denom == 4 ? static_cast<unsigned>(denom) : 1;
    }
    if (scaling->fastest) {
      cinfo->dct_method = JDCT_IFAST;
      cinfo->do_fancy_upsampling = FALSE;
      cinfo->do_block_smoothing = FALSE;
    }
  }
  const bool cmyk = isCmykJpeg(cinfo);
  // The memory is taken before the decode starts (which reads every scan of a progressive
  // file), so that a fresh picture's pages are being faulted in meanwhile.
  jpeg_calc_output_dimensions(cinfo);
  if (!bitmap->resize(static_cast<int>(cinfo->output_width),
                      static_cast<int>(cinfo->output_height))) {
    std::snprintf(err->message, JMSG_LENGTH_MAX, "no memory for %ux%u pixels", cinfo->output_width,
                  cinfo->output_height);
    return false;
  }
  jpeg_start_decompress(cinfo);
  const JDIMENSION width = cinfo->output_width, height = cinfo->output_height;
  err->stage = JpegStage::kRows;
  if (observer) observer->sized(*bitmap);
  const bool someRows =
      rows && rows->choice && !observer && !scaling && !cmyk &&
      chooseRows(rows->choice, static_cast<int>(width), static_cast<int>(height), rows->rows);
  // A big photo's lower part is decoded on a second thread meanwhile; this one stops at it.
  JDIMENSION end =
      split && !scaling
          ? startLowerPart(*split, cinfo, *bitmap, someRows ? rows : nullptr, observer != nullptr)
          : height;
  if (!cmyk) {
    for (;;) {
      if (someRows) {
        if (!readSomeRows(cinfo, bitmap, rows->rows, &end, split, err)) return false;
      } else {
        readAllRows(cinfo, bitmap, observer, &end, split);
      }
      // At the lower part: the second decoder makes its rows, or, still passing over the rows
      // above (its core was busy with other work), it is withdrawn and this one goes on. It is
      // withdrawn earlier as soon as it falls behind this one.
      if (end == height || split->lower.handOver()) break;
      end = height;
    }
  } else {
    // Adobe writes CMYK inverted (0 = full ink), and nearly every CMYK JPEG comes from Adobe
    // software; without the Adobe marker the values are taken as plain ink amounts.
    const bool inverted = cinfo->saw_Adobe_marker;
    JSAMPARRAY buffer = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                    JPOOL_IMAGE, width * 4, 1);
    while (cinfo->output_scanline < height) {
      uint8_t* out = bitmap->row(static_cast<int>(cinfo->output_scanline));
      jpeg_read_scanlines(cinfo, buffer, 1);
      const uint8_t* in = buffer[0];
      for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[0] = mul255(y, k);
        out[1] = mul255(m, k);
        out[2] = mul255(c, k);
      }
      if (observer && (cinfo->output_scanline % 16 == 0 || cinfo->output_scanline == height))
        observer->rowsFinal(static_cast<int>(cinfo->output_scanline));
    }
  }
  // Every pixel of this part is in; a missing end marker after them does not spoil the
  // picture. The lower part's decoder, when it makes its rows, reads the rest of the file.
  err->stage = JpegStage::kDone;
  if (end == height) jpeg_finish_decompress(cinfo);
  return true;
}

// Waits for the lower part of a split decode, if one was started: the decode is whole when
// both parts are; the message is the first part's failure, else the lower part's.
bool finishLowerPart(SplitDecode* split, bool ok, JpegErrors& err) {
  if (!split || !split->lower.started()) return ok;
  if (!ok) split->lower.cancel();
  std::string why;
  if (!split->lower.finish(why) && ok) {
    std::snprintf(err.message, sizeof err.message, "%s", why.c_str());
    return false;
  }
  return ok;
}

// Decodes from the source that setSource installs; dataSize is the size of the whole file.
// Decodes from the source that setSource installs; dataSize is the size of the whole file.
template <typename SetSource>
DecodeResult decodeWith(Bitmap& bitmap, SetSource setSource, uint64_t dataSize,
                        const JpegScaling* scaling, DecodeObserver* observer,
                        RowRequest* rows = nullptr, SplitDecode* split = nullptr) {
  const size_t capacityBefore = bitmap.capacity();
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  useJpegErrors(&cinfo, &err);
  // jpeg_create_decompress (out of memory) and the source (an empty buffer) can report an
  // error too; libjpeg's memory is given back then as well.
  auto giveBackMemory = [&] {
    if (observer) observer->abandoned();
    bitmap.emptyAfterFailure(capacityBefore);
  };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    giveBackMemory();
    return DecodeResult::failure(err.message);
  }
  jpeg_create_decompress(&cinfo);
  limitJpegScans(&cinfo, &err);
  setSource(&cinfo);
  bool ok = runDecode(&cinfo, &err, dataSize, &bitmap, scaling, observer, rows, split);
  jpeg_destroy_decompress(&cinfo);
  ok = finishLowerPart(split, ok, err);
  if (ok) {
    if (split && split->lower.madeRows() && observer) observer->rowsFinal(bitmap.height());
    return DecodeResult::success();
  }
  giveBackMemory();
  return DecodeResult::failure(err.message[0] ? err.message : "JPEG decoding failed");
}

}  // namespace

namespace {

// Decodes an open file from its start; rows as for runDecode. When only some rows were filled,
// the file stays open for the rest (rows->file), on a descriptor of its own.
DecodeResult decodeOpenFile(std::FILE* file, Bitmap& bitmap, const JpegScaling* scaling,
                            DecodeObserver* observer, RowRequest* rows) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0) {
    bitmap.resize(0, 0);
    return DecodeResult::failure(std::string("cannot read the file: ") + std::strerror(errno));
  }
  if (rows) rows->rows.clear();
  SplitDecode split;
  split.fd = fileno(file);
  DecodeResult result = decodeWith(
      bitmap, [file](j_decompress_ptr c) { setJpegFileSource(c, file); },
      static_cast<uint64_t>(st.st_size), scaling, observer, rows, scaling ? nullptr : &split);
  if (rows && result.ok() && !rows->rows.empty()) {
    rows->file = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    if (rows->file < 0) {
      rows->rows.clear();
      bitmap.resize(0, 0);
      return DecodeResult::failure("no file descriptor to keep the photo open");
    }
  } else if (rows) {
    rows->rows.clear();
  }
  return result;
}

DecodeResult decodePath(const std::string& path, Bitmap& bitmap, const JpegScaling* scaling,
                        DecodeObserver* observer, RowRequest* rows) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) {
    const std::string why = std::strerror(errno);
    bitmap.resize(0, 0);
    return DecodeResult::failure("cannot open " + path + ": " + why);
  }
  DecodeResult result = decodeOpenFile(file, bitmap, scaling, observer, rows);
  std::fclose(file);
  return result;
}

}  // namespace

DecodeResult decodeJpeg(const std::string& path, Bitmap& bitmap, DecodeObserver* observer) {
  return decodePath(path, bitmap, nullptr, observer, nullptr);
}

DecodeResult decodeJpeg(const std::string& path, Bitmap& bitmap, const JpegScaling& scaling) {
  return decodePath(path, bitmap, &scaling, nullptr, nullptr);
}

DecodeResult decodeJpeg(const std::string& path, Bitmap& bitmap, RowRequest& rows) {
  return decodePath(path, bitmap, nullptr, nullptr, &rows);
}

DecodeResult decodeJpegFile(int fd, Bitmap& bitmap) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::FILE* file = own >= 0 ? fdopen(own, "rb") : nullptr;
  if (!file || lseek(own, 0, SEEK_SET) != 0) {
    const std::string why = std::strerror(errno);
    if (file)
      std::fclose(file);
    else if (own >= 0)
      close(own);
    bitmap.resize(0, 0);
    return DecodeResult::failure("cannot read the file again: " + why);
  }
  DecodeResult result = decodeOpenFile(file, bitmap, nullptr, nullptr, nullptr);
  std::fclose(file);
  return result;
}

namespace {

// Reads the headers of file; only trivially destructible objects live in this frame.
bool readPictureSize(std::FILE* file, PictureSize* size) {
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  useJpegErrors(&cinfo, &err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // The headers, an Exif block with its thumbnail among them, mostly fit in 64 KB.
  setJpegFileSource(&cinfo, file, 64 * 1024);
  jpeg_read_header(&cinfo, TRUE);
  size->width = static_cast<int>(cinfo.image_width);
  size->height = static_cast<int>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

std::optional<PictureSize> jpegPictureSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) return std::nullopt;
  PictureSize size;
  const bool ok = readPictureSize(file, &size);
  std::fclose(file);
  if (!ok) return std::nullopt;
  return size;
}

DecodeResult decodeJpegMemory(const unsigned char* data, size_t size, Bitmap& bitmap) {
  return decodeWith(
      bitmap,
      [data, size](j_decompress_ptr c) { jpeg_mem_src(c, data, static_cast<unsigned long>(size)); },
      size, nullptr, nullptr);
}

}  // namespace lumika
