// RAW photos of digital cameras. Nearly every RAW file carries a JPEG preview the camera made
// at full or nearly full size: the largest such preview is shown, decoded by libjpeg-turbo at
// its own size, which takes as long as opening the same JPEG would. A file without a preview
// big enough for the view is demosaiced by libraw (white balance as shot, 8 bits). The
// picture is never turned here: the viewer turns it by the file's Exif Orientation when the
// user asks for that, as it does for JPEG files.
#include <fcntl.h>
#include <libraw/libraw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// After <cstdio>: jpeglib.h wants FILE declared before it.
#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>

#include "lazy_library.h"
#include "spi_plugin_kit.h"

namespace {

#define RAW_FUNCTIONS(X)  \
  X(libraw_init)          \
  X(libraw_open_file)     \
  X(libraw_open_buffer)   \
  X(libraw_unpack)        \
  X(libraw_dcraw_process) \
  X(libraw_dcraw_make_mem_image) X(libraw_dcraw_clear_mem) X(libraw_close) X(libraw_unpack_thumb)

struct RawApi {
  RAW_FUNCTIONS(LAZY_API_MEMBER)
};

// libraw, loaded at the first file that needs it; null when it cannot be had.
const RawApi* raw() {
  static spi_kit::LazyLibrary lib(SPI_RAW_SONAME);
  static RawApi table;
  static const bool ok = [] {
#define LOAD(name) LAZY_API_LOAD(lib, table, name)
    RAW_FUNCTIONS(LOAD)
#undef LOAD
    return true;
  }();
  return ok ? &table : nullptr;
}

const char* const kTexts[] = {
    "00IN", "RAW plug-in for Lumika2 (libraw, libjpeg-turbo)",
    "*.cr2;*.cr3;*.crw;*.nef;*.nrw;*.arw;*.srf;*.sr2;*.raf;*.orf;*.rw2;*.pef;*.dng;*.srw;*.x3f;"
    "*.3fr;*.iiq;*.erf;*.mef;*.mos",
    "RAW", nullptr};

// A preview smaller than this on its long side would show as a blur in the larger views: the
// RAW data is demosaiced instead.
constexpr int kLeastPreviewSide = 1024;

bool hasRawExtension(const char* path) {
  if (!path) return false;
  const char* dot = std::strrchr(path, '.');
  if (!dot || std::strchr(dot, '/')) return false;
  std::string ext = dot;
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // The list of the filter above, each between ";".
  const std::string filter = std::string(";") + kTexts[2] + ";";
  return ext.size() > 1 && filter.find(";*" + ext + ";") != std::string::npos;
}

// By the header: a TIFF structure (most RAW kinds; only under a RAW extension, so that plain
// TIFF files stay with the TIFF readers), or the header of a RAW kind of its own.
bool sniff(const char* path, const uint8_t* h) {
  const bool tiff = (h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0) ||
                    (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 42);
  if (tiff) return hasRawExtension(path);
  return std::memcmp(h, "IIRO", 4) == 0 || std::memcmp(h, "IIRS", 4) == 0 ||     // Olympus
         std::memcmp(h, "MMOR", 4) == 0 || std::memcmp(h, "IIU\0", 4) == 0 ||    // Panasonic
         std::memcmp(h, "FUJIFILMCCD-RAW", 15) == 0 ||                           // Fujifilm
         std::memcmp(h + 4, "ftypcrx ", 8) == 0 ||                               // Canon CR3
         std::memcmp(h, "II\x1a\0\0\0HEAPCCDR", 14) == 0 ||                      // Canon CRW
         std::memcmp(h, "FOVb", 4) == 0 ||                                       // Sigma
         (std::memcmp(h, "IIII", 4) == 0 && std::memcmp(h + 8, "Raw", 3) == 0);  // Phase One
}

// The file, read with pread from the host's offset on. It is never mapped: the program's own
// plug-ins run inside the viewer, and a mapped file that shrinks or a card pulled out mid-read
// would end the viewer with a bus error instead of failing one picture.
class RawFileBytes {
 public:
  RawFileBytes(const char* path, int32_t offset) : offset_(offset) {
    if (!path || offset < 0) return;
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > offset)
      size_ = static_cast<size_t>(st.st_size - offset);
  }
  ~RawFileBytes() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawFileBytes(const RawFileBytes&) = delete;
  RawFileBytes& operator=(const RawFileBytes&) = delete;
  bool ok() const { return size_ > 0; }
  size_t size() const { return size_; }
  // The n bytes at `at`; false when any lies outside the file or cannot be read.
  bool read(size_t at, size_t n, uint8_t* out) const {
    if (at > size_ || n > size_ - at) return false;
    size_t done = 0;
    while (done < n) {
      const ssize_t got =
          ::pread(fd_, out + done, n - done, static_cast<off_t>(offset_ + at + done));
      if (got <= 0) return false;
      done += static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_ = -1;
  int64_t offset_ = 0;
  size_t size_ = 0;
};

struct Preview {
  size_t offset = 0;
  size_t length = 0;
  int width = 0;
  int height = 0;
};

// The size of a JPEG that libjpeg-turbo decodes: its frame must be baseline, extended or
// progressive Huffman (a RAW's own data is often lossless JPEG, which it does not decode).
// The JPEG lies at `at` in the file, `n` bytes long.
bool jpegSize(const RawFileBytes& f, size_t at, size_t n, int& width, int& height) {
  uint8_t b[9];
  if (n < 4 || !f.read(at, 2, b) || b[0] != 0xFF || b[1] != 0xD8) return false;
  size_t pos = 2;
  for (int markers = 0; markers < 64 && pos + 4 <= n; ++markers) {
    if (!f.read(at + pos, 4, b) || b[0] != 0xFF) return false;
    const uint8_t marker = b[1];
    if (marker == 0xFF) {
      ++pos;
      continue;
    }
    const size_t length = static_cast<size_t>(b[2]) << 8 | b[3];
    if (length < 2 || pos + 2 + length > n) return false;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) return false;
      if (length < 7 || !f.read(at + pos, 9, b)) return false;
      height = b[5] << 8 | b[6];
      width = b[7] << 8 | b[8];
      return width > 0 && height > 0;
    }
    if (marker == 0xDA || marker == 0xD9) return false;
    pos += 2 + length;
  }
  return false;
}

// The TIFF directories of the file (the chain from the header and their sub-directories) and
// the largest JPEG picture any of them holds: a JPEGInterchangeFormat block, or one strip of
// JPEG data that is not the sensor's own.
class PreviewFinder {
 public:
  explicit PreviewFinder(const RawFileBytes& file) : f_(file) {}

  Preview find() {
    uint8_t h[8];
    if (!f_.read(0, 8, h)) return best_;
    // Olympus and Panasonic write their own magic numbers; the structure is TIFF's.
    if (!(h[0] == 'I' && h[1] == 'I') && !(h[0] == 'M' && h[1] == 'M')) return best_;
    little_ = h[0] == 'I';
    size_t ifd = u32(h + 4);
    for (int k = 0; k < 8 && ifd != 0; ++k) ifd = visit(ifd, 0);
    return best_;
  }

 private:
  uint16_t u16(const uint8_t* p) const {
    return little_ ? static_cast<uint16_t>(p[0] | p[1] << 8)
                   : static_cast<uint16_t>(p[0] << 8 | p[1]);
  }
  uint32_t u32(const uint8_t* p) const {
    return little_ ? (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                      uint32_t{p[3]} << 24)
                   : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                      uint32_t{p[3]});
  }
  uint32_t u32At(size_t at) const {
    uint8_t b[4];
    return f_.read(at, 4, b) ? u32(b) : 0;
  }
  // Value k of a SHORT or LONG entry, held in it or at its offset.
  uint32_t value(const uint8_t* e, uint32_t k = 0) const {
    const uint16_t type = u16(e + 2);
    const uint32_t count = u32(e + 4);
    if (k >= count) return 0;
    uint8_t b[4];
    if (type == 3) {
      if (count <= 2) return u16(e + 8 + 2 * k);
      return f_.read(u32(e + 8) + 2 * size_t{k}, 2, b) ? u16(b) : 0;
    }
    if (type == 4 || type == 13) return count <= 1 ? u32(e + 8) : u32At(u32(e + 8) + 4 * size_t{k});
    return 0;
  }

  void consider(size_t offset, size_t length) {
    if (offset == 0 || length == 0 || offset >= f_.size() || length > f_.size() - offset) return;
    Preview p{offset, length};
    if (!jpegSize(f_, offset, length, p.width, p.height)) return;
    if (int64_t{p.width} * p.height > int64_t{best_.width} * best_.height) best_ = p;
  }

  // Returns the offset of the next directory in the chain.
  size_t visit(size_t at, int depth) {
    uint8_t c[2];
    if (++visited_ > 64 || !f_.read(at, 2, c)) return 0;
    const uint16_t count = u16(c);
    std::vector<uint8_t> entries(size_t{count} * 12 + 4);
    if (!f_.read(at + 2, entries.size(), entries.data())) return 0;
    uint32_t jifOffset = 0, jifLength = 0, compression = 0, photometric = 0;
    uint32_t stripOffset = 0, stripLength = 0, strips = 0;
    for (uint16_t i = 0; i < count; ++i) {
      const uint8_t* e = entries.data() + size_t{i} * 12;
      switch (u16(e)) {
        case 259:
          compression = value(e);
          break;
        case 262:
          photometric = value(e);
          break;
        case 273:
          stripOffset = value(e);
          strips = u32(e + 4);
          break;
        case 279:
          stripLength = value(e);
          break;
        case 513:
          jifOffset = value(e);
          break;
        case 514:
          jifLength = value(e);
          break;
        case 330:  // SubIFDs
          if (depth < 2)
            for (uint32_t k = 0; k < std::min<uint32_t>(u32(e + 4), 8); ++k)
              visit(value(e, k), depth + 1);
          break;
        default:
          break;
      }
    }
    consider(jifOffset, jifLength);
    // 32803: the colour filter array, 34892: linear raw; both are the sensor's data.
    if ((compression == 6 || compression == 7) && strips == 1 && photometric != 32803 &&
        photometric != 34892)
      consider(stripOffset, stripLength);
    return u32(entries.data() + size_t{count} * 12);
  }

  const RawFileBytes& f_;
  bool little_ = true;
  int visited_ = 0;
  Preview best_;
};

// The preview that is shown: the largest, when it is big enough.
Preview usablePreview(const RawFileBytes& file) {
  const Preview p = PreviewFinder(file).find();
  return std::max(p.width, p.height) >= kLeastPreviewSide ? p : Preview{};
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool cutShort = false;  // the data ended before the picture did
};

void jpegFail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Warnings are not shown; a picture whose data ends early is refused rather than shown with its
// lower part grey (libjpeg's end of a cut file).
void jpegWarning(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<JpegError*>(cinfo->err)->cutShort = true;
}

// libjpeg's source over a part of the file, read a piece at a time with pread into a small
// block: the preview is never copied whole into a fresh block of megabytes.
struct FileSource {
  static constexpr size_t kPiece = 64 * 1024;
  jpeg_source_mgr pub{};
  const RawFileBytes* file = nullptr;
  size_t at = 0;
  size_t end = 0;
  bool failed = false;  // a read failed, or the data ran out before the picture's end
  uint8_t piece[kPiece];

  static boolean fill(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    const size_t n = std::min(kPiece, src->end - src->at);
    if (n == 0 || !src->file->read(src->at, n, src->piece)) {
      // As libjpeg's own sources do: an end marker lets the decode finish; the caller then
      // refuses the picture.
      src->failed = true;
      src->piece[0] = 0xFF;
      src->piece[1] = JPEG_EOI;
      src->pub.next_input_byte = src->piece;
      src->pub.bytes_in_buffer = 2;
      return TRUE;
    }
    src->at += n;
    src->pub.next_input_byte = src->piece;
    src->pub.bytes_in_buffer = n;
    return TRUE;
  }
  static void skip(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    if (count <= 0) return;
    auto n = static_cast<size_t>(count);
    if (n <= src->pub.bytes_in_buffer) {
      src->pub.next_input_byte += n;
      src->pub.bytes_in_buffer -= n;
      return;
    }
    n -= src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
    src->at = std::min(src->end, src->at + n);
  }
  static void init(j_decompress_ptr) {}
  static void term(j_decompress_ptr) {}

  void attach(j_decompress_ptr cinfo, const RawFileBytes& f, size_t offset, size_t length) {
    file = &f;
    at = offset;
    end = offset + length;
    pub.init_source = init;
    pub.fill_input_buffer = fill;
    pub.skip_input_data = skip;
    pub.resync_to_restart = jpeg_resync_to_restart;
    pub.term_source = term;
    cinfo->src = &pub;
  }
};

// The preview into the picture, row by row, as BGR: from memory (jpeg set), or from the
// file's bytes at offset.
bool decodePreview(const uint8_t* jpeg, const RawFileBytes* file, size_t offset, size_t length,
                   spi_kit::Dib24& dib, bool allocate, int& width, int& height) {
  // Made before setjmp: a local changed between setjmp and longjmp has no value afterwards.
  const std::unique_ptr<FileSource> source = file ? std::make_unique<FileSource>() : nullptr;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegWarning;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  if (source) {
    source->attach(&cinfo, *file, offset, length);
  } else {
    jpeg_mem_src(&cinfo, jpeg, static_cast<unsigned long>(length));
  }
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.num_components != 1 && cinfo.num_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  if (allocate) {
    if (!dib.allocate(width, height)) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rows[4];
      int k = 0;
      for (; k < 4 && cinfo.output_scanline + static_cast<unsigned>(k) < cinfo.output_height; ++k)
        rows[k] = dib.row(static_cast<int>(cinfo.output_scanline) + k);
      jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(k));
    }
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  return !err.cutShort && (!source || !source->failed);
}

// One libraw session over the file (read through its own file stream; a MacBinary file from
// a copy of the bytes after the head).
struct RawFile {
  const RawApi* api = raw();
  libraw_data_t* lr = api ? api->libraw_init(0) : nullptr;
  spi_kit::Bytes copy;
  ~RawFile() {
    if (lr) api->libraw_close(lr);
  }
  bool open(const char* path, int32_t offset) {
    if (!lr) return false;
    if (offset == 0) return api->libraw_open_file(lr, path) == LIBRAW_SUCCESS;
    return spi_kit::readFile(path, offset, copy) &&
           api->libraw_open_buffer(lr, copy.data(), copy.size()) == LIBRAW_SUCCESS;
  }
};

// What libraw's own command-line tool gives with -w -t 0: white balance as shot, the file's
// orientation not applied, 8 bits, the default interpolation.
void setProcessing(libraw_data_t* lr) {
  lr->params.use_camera_wb = 1;
  lr->params.user_flip = 0;
  lr->params.output_bps = 8;
}

int32_t decodeDemosaiced(RawFile& rf, spi_kit::Dib24& dib) {
  const RawApi& api = *rf.api;
  setProcessing(rf.lr);
  if (api.libraw_unpack(rf.lr) != LIBRAW_SUCCESS) return kSpiBrokenData;
  if (api.libraw_dcraw_process(rf.lr) != LIBRAW_SUCCESS) return kSpiBrokenData;
  int errc = 0;
  libraw_processed_image_t* image = api.libraw_dcraw_make_mem_image(rf.lr, &errc);
  if (!image) return errc == ENOMEM ? kSpiNoMemory : kSpiBrokenData;
  int32_t result = kSpiSuccess;
  if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 ||
      (image->colors != 3 && image->colors != 1)) {
    result = kSpiBrokenData;
  } else if (!dib.allocate(image->width, image->height)) {
    result = kSpiNoMemory;
  } else {
    const size_t rowBytes = static_cast<size_t>(image->width) * image->colors;
    for (int y = 0; y < image->height; ++y) {
      const uint8_t* src = image->data + static_cast<size_t>(y) * rowBytes;
      uint8_t* dst = dib.row(y);
      if (image->colors == 3) {
        spi_kit::rgbToBgr(src, dst, image->width);
      } else {
        for (int x = 0; x < image->width; ++x)
          dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
      }
    }
  }
  api.libraw_dcraw_clear_mem(image);
  return result;
}

// A preview that libraw found where the TIFF directories do not lead (CR3, RAF and other
// kinds of their own): decoded when it is a JPEG big enough.
bool decodeLibrawPreview(RawFile& rf, spi_kit::Dib24& dib, bool allocate, int& width, int& height) {
  if (rf.api->libraw_unpack_thumb(rf.lr) != LIBRAW_SUCCESS) return false;
  const libraw_thumbnail_t& t = rf.lr->thumbnail;
  if (t.tformat != LIBRAW_THUMBNAIL_JPEG || !t.thumb || t.tlength == 0) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(t.thumb);
  int w = 0, h = 0;
  if (!decodePreview(bytes, nullptr, 0, t.tlength, dib, false, w, h) ||
      std::max(w, h) < kLeastPreviewSide)
    return false;
  return decodePreview(bytes, nullptr, 0, t.tlength, dib, allocate, width, height);
}

// Decodes (or, with allocate false, only measures) the picture that is shown.
int32_t picture(const char* path, int32_t offset, spi_kit::Dib24& dib, bool allocate, int& width,
                int& height) {
  {
    const RawFileBytes file(path, offset);
    if (!file.ok()) return kSpiFileReadError;
    const Preview p = usablePreview(file);
    if (p.length > 0) {
      if (!allocate) {
        width = p.width;
        height = p.height;
        return kSpiSuccess;
      }
      const bool decoded =
          decodePreview(nullptr, &file, p.offset, p.length, dib, true, width, height);
      if (decoded) return kSpiSuccess;
    }
  }
  RawFile rf;
  if (!rf.api) return kSpiInternalError;
  if (!rf.lr) return kSpiNoMemory;
  if (!rf.open(path, offset)) return kSpiUnknownFormat;
  if (decodeLibrawPreview(rf, dib, allocate, width, height)) return kSpiSuccess;
  if (!allocate) {
    // The size of the demosaiced picture, the file's orientation not applied.
    width = rf.lr->sizes.width;
    height = rf.lr->sizes.height;
    return width > 0 && height > 0 ? kSpiSuccess : kSpiUnknownFormat;
  }
  const int32_t result = decodeDemosaiced(rf, dib);
  if (result == kSpiSuccess) {
    width = dib.width();
    height = dib.height();
  }
  return result;
}

}  // namespace

SPI_EXPORT int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen) {
  return spi_kit::pluginInfo(kTexts, infono, buf, buflen);
}

SPI_EXPORT int32_t IsSupported(const char* filename, const void* dw) {
  return dw && sniff(filename, static_cast<const uint8_t*>(dw)) ? 1 : 0;
}

SPI_EXPORT int32_t GetPictureInfo(const char* buf, int32_t len, uint32_t flag,
                                  SpiPictureInfo* lpInfo) {
  if ((flag & 7) != kSpiSourceFile) return kSpiNotImplemented;
  spi_kit::Dib24 none;
  int width = 0, height = 0;
  const int32_t result = picture(buf, len, none, false, width, height);
  if (result != kSpiSuccess) return result;
  spi_kit::fillPictureInfo(lpInfo, width, height, 24);
  return kSpiSuccess;
}

SPI_EXPORT int32_t GetPicture(const char* buf, int32_t len, uint32_t flag, void** pHBInfo,
                              void** pHBm, SpiProgressCallback progress, intptr_t lData) {
  if ((flag & 7) != kSpiSourceFile) return kSpiNotImplemented;
  if (!pHBInfo || !pHBm) return kSpiInternalError;
  if (progress && progress(0, 1, lData)) return kSpiAborted;
  spi_kit::Dib24 dib;
  int width = 0, height = 0;
  const int32_t result = picture(buf, len, dib, true, width, height);
  if (result != kSpiSuccess) return result;
  if (progress && progress(1, 1, lData)) return kSpiAborted;
  dib.release(pHBInfo, pHBm);
  return kSpiSuccess;
}
