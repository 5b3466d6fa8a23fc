#include "core/viewing/jpeg_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first; jerror.h needs the configuration that
// jpeglib.h brings, for its list of messages depends on it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace lumika {

namespace {

// libjpeg reports errors by calling error_exit, which must not return; this one jumps back
// to the decode with the message kept.
//
// A truncated or damaged file only draws warnings from libjpeg, which then fills the rest of
// the photo with grey; here the decode stops at the first of them. The end of the file met
// while the headers or the scans of a multi-scan file are read is an error. While the rows of
// a single-scan file are read, it is an error only once the decoder actually needs data
// beyond it: a file whose image data is complete but lacks the end marker decodes. Image data
// that ends early (a marker where data should be) or that cannot be decoded is an error
// wherever it is met, until every row is in.
enum class Stage { kHeaders, kRows, kDone };
struct ErrorManager {
  jpeg_error_mgr pub;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  Stage stage;
  bool endSeen;
};

// Progressive files can hold any number of scans, each a pass over the whole picture; a
// damaged or hostile one with thousands of them would keep the view busy for minutes.
constexpr int kMaxScans = 1000;

[[noreturn]] void fail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  fail(cinfo);
}

// The warnings that say the image data ran out or is damaged.
bool isDataWarning(int code) {
  switch (code) {
    case JWRN_HIT_MARKER:         // premature end of data segment
    case JWRN_HUFF_BAD_CODE:      // bad Huffman code
    case JWRN_ARITH_BAD_CODE:     // bad arithmetic code
    case JWRN_MUST_RESYNC:        // another marker where a restart marker belongs
    case JWRN_BOGUS_PROGRESSION:  // scans of a progressive file out of order
      return true;
    default:
      return false;
  }
}

void onMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0) {
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF) {
      if (err->stage == Stage::kHeaders) onError(cinfo);
      err->endSeen = true;
    }
    if (isDataWarning(code) && err->stage != Stage::kDone) {
      if (code == JWRN_HIT_MARKER && err->endSeen)
        std::snprintf(err->message, JMSG_LENGTH_MAX, "the file ends inside the image data");
      else
        (*cinfo->err->format_message)(cinfo, err->message);
      fail(cinfo);
    }
    // Other warnings (extra bytes before a marker, unusual headers) leave a picture that is
    // right; it is shown.
    cinfo->err->num_warnings++;
  }
}

void onProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    std::snprintf(reinterpret_cast<ErrorManager*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                  "more than %d scans", kMaxScans);
    fail(cinfo);
  }
}

// A file source like libjpeg's own, with a larger buffer: the Huffman decoder takes its fast
// path only while a few hundred bytes are buffered, so with libjpeg's 4 KB buffer one MCU in
// eight went the slow way.
struct FileSource {
  jpeg_source_mgr pub;
  std::FILE* file;
  JOCTET* buffer;
  bool startOfFile;
};

constexpr size_t kFileBufferSize = 256 * 1024;

void initSource(j_decompress_ptr cinfo) {
  reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  size_t n = std::fread(src->buffer, 1, kFileBufferSize, src->file);
  if (n == 0) {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // The end of the file inside the picture: a warning and a fake end marker, as libjpeg's
    // own source does; onMessage decides whether that is an error.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  src->startOfFile = false;
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fillInputBuffer(cinfo);  // never suspends
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

void setFileSource(j_decompress_ptr cinfo, std::FILE* file) {
  auto* src = static_cast<FileSource*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
  src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_large)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kFileBufferSize));
  src->file = file;
  src->startOfFile = true;
  src->pub.init_source = initSource;
  src->pub.fill_input_buffer = fillInputBuffer;
  src->pub.skip_input_data = skipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = termSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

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

// Runs the decode of a prepared decompressor. Only trivially destructible objects live in
// this frame, so the jump back from an error skips no destructor.
// rows: when given (and not observed), only the rows its choice picks are filled; the rows
// filled are left in it, or it is emptied when every row is.
bool runDecode(jpeg_decompress_struct* cinfo, ErrorManager* err, uint64_t dataSize, Bitmap* bitmap,
               const JpegScaling* scaling, DecodeObserver* observer, RowRequest* rows) {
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
  cinfo->scale_num = 1;
  cinfo->scale_denom = 1;
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->do_fancy_upsampling = TRUE;
  cinfo->do_block_smoothing = TRUE;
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
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  // libjpeg has no CMYK-to-RGB conversion: CMYK comes out as it is and is converted below.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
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
  err->stage = Stage::kRows;
  if (observer) observer->sized(*bitmap);
  const bool someRows = rows && rows->choice && !observer && !scaling && !cmyk &&
                        chooseRows(rows->choice, static_cast<int>(width),
                                   static_cast<int>(height), rows->rows);
  if (someRows) {
    // The rows between those wanted are skipped: libjpeg still decodes their data, but leaves
    // out the colour conversion and the writing of most of them.
    const std::vector<int>& wanted = rows->rows;
    for (const int y : wanted) {
      if (static_cast<JDIMENSION>(y) > cinfo->output_scanline)
        jpeg_skip_scanlines(cinfo, static_cast<JDIMENSION>(y) - cinfo->output_scanline);
      if (cinfo->output_scanline != static_cast<JDIMENSION>(y)) {
        std::snprintf(err->message, JMSG_LENGTH_MAX, "row %d was skipped", y);
        return false;
      }
      JSAMPROW row = bitmap->row(y);
      jpeg_read_scanlines(cinfo, &row, 1);
    }
  } else if (!cmyk) {
    constexpr int kMaxRows = 16;
    JSAMPROW rows[kMaxRows];
    while (cinfo->output_scanline < height) {
      JDIMENSION n = height - cinfo->output_scanline;
      if (n > kMaxRows) n = kMaxRows;
      for (JDIMENSION i = 0; i < n; ++i)
        rows[i] = bitmap->row(static_cast<int>(cinfo->output_scanline + i));
      jpeg_read_scanlines(cinfo, rows, n);
      if (observer) observer->rowsFinal(static_cast<int>(cinfo->output_scanline));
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
  // Every pixel is in; a missing end marker after them does not spoil the picture.
  err->stage = Stage::kDone;
  jpeg_finish_decompress(cinfo);
  return true;
}

// Decodes from the source that setSource installs; dataSize is the size of the whole file.
template <typename SetSource>
DecodeResult decodeWith(Bitmap& bitmap, SetSource setSource, uint64_t dataSize,
                        const JpegScaling* scaling, DecodeObserver* observer,
                        RowRequest* rows = nullptr) {
  const size_t capacityBefore = bitmap.capacity();
  jpeg_decompress_struct cinfo;
  // Zeroed, so that destroying it is safe however far its creation got.
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorManager err;
  std::memset(&err, 0, sizeof err);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.stage = Stage::kHeaders;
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
  err.progress.progress_monitor = onProgress;
  cinfo.progress = &err.progress;
  setSource(&cinfo);
  const bool ok = runDecode(&cinfo, &err, dataSize, &bitmap, scaling, observer, rows);
  jpeg_destroy_decompress(&cinfo);
  if (ok) return DecodeResult::success();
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
  DecodeResult result = decodeWith(
      bitmap, [file](j_decompress_ptr c) { setFileSource(c, file); },
      static_cast<uint64_t>(st.st_size), scaling, observer, rows);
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

DecodeResult decodeJpegMemory(const unsigned char* data, size_t size, Bitmap& bitmap) {
  return decodeWith(
      bitmap,
      [data, size](j_decompress_ptr c) { jpeg_mem_src(c, data, static_cast<unsigned long>(size)); },
      size, nullptr, nullptr);
}

}  // namespace lumika
