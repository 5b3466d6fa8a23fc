// TIFF through libtiff: the first page in every compression, depth and colour model that
// libtiff's RGBA conversion knows (LZW, Deflate, PackBits, JPEG, G3/G4, tiles, 16 bits, CMYK,
// palette), alpha composed over black. The viewer's own reader takes the uncompressed files
// first; this plug-in reads the rest.
#include <fcntl.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "lazy_library.h"
#include "spi_import_entry.h"

namespace {

#define TIFF_FUNCTIONS(X)                                                        \
  X(TIFFOpenOptionsAlloc)                                                        \
  X(TIFFOpenOptionsFree)                                                         \
  X(TIFFOpenOptionsSetErrorHandlerExtR) X(TIFFOpenOptionsSetWarningHandlerExtR)  \
      X(TIFFClientOpenExt) X(TIFFClose) X(TIFFGetField) X(TIFFGetFieldDefaulted) \
          X(TIFFIsCODECConfigured) X(TIFFReadRGBAImageOriented)

struct TiffApi {
  TIFF_FUNCTIONS(LAZY_API_MEMBER)
};

// libtiff, loaded at the first decode; null when it cannot be had.
const TiffApi* tiff() {
  static spi_kit::LazyLibrary lib(SPI_TIFF_SONAME);
  static TiffApi table;
  static const bool ok = [] {
#define LOAD(name) LAZY_API_LOAD(lib, table, name)
    TIFF_FUNCTIONS(LOAD)
#undef LOAD
    return true;
  }();
  return ok ? &table : nullptr;
}

const char* const kTexts[] = {"00IN", "TIFF plug-in for Lumika2 (libtiff)", "*.tif;*.tiff", "TIFF",
                              nullptr};

// Classic TIFF and BigTIFF, in either byte order.
bool sniff(const uint8_t* head) {
  return std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0 ||
         std::memcmp(head, "II+\0", 4) == 0 || std::memcmp(head, "MM\0+", 4) == 0;
}

// The data as libtiff sees it: the file from the host's offset on, read with pread so that
// nothing is shared between decodes.
struct Source {
  int fd = -1;
  off_t base = 0;
  off_t size = 0;  // bytes from base to the end of the file
  off_t pos = 0;

  Source(const char* path, int32_t offset) {
    if (!path || offset < 0) return;
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < offset)) {
      ::close(fd);
      fd = -1;
    }
    if (fd < 0) return;
    base = offset;
    size = st.st_size - offset;
  }
  ~Source() {
    if (fd >= 0) ::close(fd);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  static tmsize_t read(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Source*>(h);
    tmsize_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(s->fd, static_cast<char*>(buf) + done,
                                  static_cast<size_t>(n - done), s->base + s->pos);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
      s->pos += got;
    }
    return done;
  }
  static tmsize_t write(thandle_t, void*, tmsize_t) { return -1; }
  static toff_t seek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Source*>(h);
    const auto delta = static_cast<off_t>(off);
    off_t to = delta;
    if (whence == SEEK_CUR) to = s->pos + delta;
    if (whence == SEEK_END) to = s->size + delta;
    if (to < 0) return static_cast<toff_t>(-1);
    s->pos = to;
    return static_cast<toff_t>(to);
  }
  static int close(thandle_t) { return 0; }
  static toff_t fileSize(thandle_t h) { return static_cast<toff_t>(static_cast<Source*>(h)->size); }
  static int map(thandle_t, void**, toff_t*) { return 0; }
  static void unmap(thandle_t, void*, toff_t) {}
};

// A plug-in prints nothing: libtiff's errors and warnings stop here instead of reaching its
// global handlers, which would write to the terminal.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// An open TIFF over a Source, closed when it goes.
struct Tiff {
  const TiffApi* api = tiff();
  Source source;
  TIFF* tif = nullptr;

  Tiff(const char* path, int32_t offset) : source(path, offset) {
    if (!api || source.fd < 0) return;
    TIFFOpenOptions* options = api->TIFFOpenOptionsAlloc();
    if (!options) return;
    api->TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    api->TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    // "m": no memory mapping (the source maps nothing).
    tif = api->TIFFClientOpenExt("tiff", "rm", &source, Source::read, Source::write, Source::seek,
                                 Source::close, Source::fileSize, Source::map, Source::unmap,
                                 options);
    api->TIFFOpenOptionsFree(options);
  }
  ~Tiff() {
    if (tif) api->TIFFClose(tif);
  }
  Tiff(const Tiff&) = delete;
  Tiff& operator=(const Tiff&) = delete;

  // The first page's size.
  bool size(int& width, int& height) const {
    uint32_t w = 0, h = 0;
    if (!tif || api->TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) != 1 ||
        api->TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) != 1 || w == 0 || h == 0 ||
        w > 0x7FFFFFFF || h > 0x7FFFFFFF)
      return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }

  // libtiff turns a compression it has no decoder for into a black picture without failing; such
  // a file is better left unread, so that the viewer says it cannot show it.
  bool decodable() const {
    uint16_t compression = COMPRESSION_NONE;
    api->TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    return api->TIFFIsCODECConfigured(compression) != 0;
  }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  const Tiff t(path, offset);
  return t.size(width, height);
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  const Tiff t(path, offset);
  if (t.source.fd < 0) return kSpiFileReadError;
  int width = 0, height = 0;
  if (!t.size(width, height)) return kSpiUnknownFormat;
  if (!t.decodable()) return kSpiUnknownFormat;
  if (!dib.allocate(width, height)) return kSpiNoMemory;
  // libtiff's own conversion to 8-bit RGBA, top row first: the colour model, depth, palette,
  // orientation and compression are all its business.
  const spi_kit::Block block =
      spi_kit::clearedBlock(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (!block) return kSpiNoMemory;
  auto* raster = reinterpret_cast<uint32_t*>(block.get());
  // Damaged strips or tiles are left out rather than ending the decode, so that the rest of
  // the picture still shows.
  if (!t.api->TIFFReadRGBAImageOriented(t.tif, static_cast<uint32_t>(width),
                                        static_cast<uint32_t>(height), raster,
                                        ORIENTATION_TOPLEFT, 0))
    return kSpiBrokenData;
  // The conversion gives associated alpha: unassociated alpha is already multiplied in, so the
  // colour over black is the colour as it stands.
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = raster + static_cast<size_t>(y) * width;
    uint8_t* dst = dib.row(y);
    for (int x = 0; x < width; ++x, dst += 3) {
      const uint32_t p = src[x];
      dst[0] = static_cast<uint8_t>(TIFFGetB(p));
      dst[1] = static_cast<uint8_t>(TIFFGetG(p));
      dst[2] = static_cast<uint8_t>(TIFFGetR(p));
    }
  }
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
