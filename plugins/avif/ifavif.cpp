// AVIF through libavif on dav1d: the primary image, decoded straight into the picture's rows;
// alpha composed over black, 10- and 12-bit pictures taken down to 8 bits by libavif's own
// conversion, the crop, rotation and mirror the file asks for applied.
#include <avif/avif.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "lazy_library.h"
#include "spi_import_entry.h"

namespace {

#define AVIF_FUNCTIONS(X)                                                                      \
  X(avifDecoderCreate)                                                                         \
  X(avifDecoderDestroy) X(avifDecoderSetIOMemory) X(avifDecoderParse) X(avifDecoderNextImage)  \
      X(avifRGBImageSetDefaults) X(avifImageYUVToRGB) X(avifCodecName) X(avifImageCreateEmpty) \
          X(avifImageDestroy) X(avifImageSetViewRect) X(avifCropRectConvertCleanApertureBox)

struct AvifApi {
  AVIF_FUNCTIONS(LAZY_API_MEMBER)
};

// libavif, loaded at the first decode; null when it cannot be had.
const AvifApi* avif() {
  static spi_kit::LazyLibrary lib(SPI_AVIF_SONAME);
  static AvifApi table;
  static const bool ok = [] {
#define LOAD(name) LAZY_API_LOAD(lib, table, name)
    AVIF_FUNCTIONS(LOAD)
#undef LOAD
    return true;
  }();
  return ok ? &table : nullptr;
}

const char* const kTexts[] = {"00IN", "AVIF plug-in for Lumika2 (libavif, dav1d)", "*.avif",
                              "AVIF", nullptr};

// By the major brand of the "ftyp" box: a still picture or a sequence.
bool sniff(const uint8_t* head) {
  return std::memcmp(head + 4, "ftyp", 4) == 0 &&
         (std::memcmp(head + 8, "avif", 4) == 0 || std::memcmp(head + 8, "avis", 4) == 0);
}

// A decoder over the file's bytes, set up for speed: dav1d when libavif has it, on every core;
// metadata not read; files that bend the rules a little still shown. libavif's own limit of
// 268 Mpixels stands (it takes no larger one), below the 900 Mpixels of the picture.
struct Decoder {
  const AvifApi* api = avif();
  avifDecoder* dec = api ? api->avifDecoderCreate() : nullptr;
  avifImage* view = nullptr;
  ~Decoder() {
    if (view) api->avifImageDestroy(view);
    if (dec) api->avifDecoderDestroy(dec);
  }
  bool parse(const spi_kit::Bytes& data) {
    if (!dec) return false;
    if (api->avifCodecName(AVIF_CODEC_CHOICE_DAV1D, AVIF_CODEC_FLAG_CAN_DECODE))
      dec->codecChoice = AVIF_CODEC_CHOICE_DAV1D;
    dec->maxThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    dec->strictFlags = AVIF_STRICT_DISABLED;
    dec->ignoreExif = AVIF_TRUE;
    dec->ignoreXMP = AVIF_TRUE;
    return api->avifDecoderSetIOMemory(dec, data.data(), data.size()) == AVIF_RESULT_OK &&
           api->avifDecoderParse(dec) == AVIF_RESULT_OK;
  }
};

// What the file asks to be done to the decoded picture: a crop (clean aperture), then a
// rotation by quarter turns anticlockwise, then a mirror.
struct Transform {
  avifCropRect crop{};
  bool cropped = false;
  int quarterTurns = 0;
  int mirror = -1;  // -1 none, 0 top and bottom exchanged, 1 left and right exchanged

  Transform(const AvifApi& api, const avifImage& image) {
    crop = {0, 0, image.width, image.height};
    if (image.transformFlags & AVIF_TRANSFORM_CLAP) {
      avifCropRect rect;
      avifDiagnostics diag;
      // A clean aperture that cannot be honoured is left out, as a viewer would rather show
      // the whole picture than none.
      if (api.avifCropRectConvertCleanApertureBox(&rect, &image.clap, image.width, image.height,
                                                  image.yuvFormat, &diag) &&
          rect.width > 0 && rect.height > 0 &&
          (rect.width != image.width || rect.height != image.height)) {
        crop = rect;
        cropped = true;
      }
    }
    if (image.transformFlags & AVIF_TRANSFORM_IROT) quarterTurns = image.irot.angle & 3;
    if (image.transformFlags & AVIF_TRANSFORM_IMIR) mirror = image.imir.mode & 1;
  }
  bool none() const { return !cropped && quarterTurns == 0 && mirror < 0; }
  int width() const { return static_cast<int>(quarterTurns & 1 ? crop.height : crop.width); }
  int height() const { return static_cast<int>(quarterTurns & 1 ? crop.width : crop.height); }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  spi_kit::Bytes data;
  Decoder d;
  if (!spi_kit::readFile(path, offset, data) || !d.parse(data)) return false;
  const Transform t(*d.api, *d.dec->image);
  width = t.width();
  height = t.height();
  return true;
}

// The converted picture (pixel size 3 for BGR, 4 for BGRA), turned and mirrored into the DIB,
// alpha composed over black.
void place(const uint8_t* pixels, size_t rowBytes, int pixelSize, int w, int h,
           const Transform& t, spi_kit::Dib24& dib) {
  const int outW = dib.width(), outH = dib.height();
  for (int y = 0; y < outH; ++y) {
    uint8_t* dst = dib.row(y);
    for (int x = 0; x < outW; ++x, dst += 3) {
      // Undo the mirror, then the rotation, to find the source pixel.
      int rx = x, ry = y;
      if (t.mirror == 0) ry = outH - 1 - y;
      if (t.mirror == 1) rx = outW - 1 - x;
      int sx = rx, sy = ry;
      switch (t.quarterTurns) {
        case 1: sx = w - 1 - ry; sy = rx; break;
        case 2: sx = w - 1 - rx; sy = h - 1 - ry; break;
        case 3: sx = ry; sy = h - 1 - rx; break;
        default: break;
      }
      const uint8_t* src = pixels + static_cast<size_t>(sy) * rowBytes +
                           static_cast<size_t>(sx) * static_cast<size_t>(pixelSize);
      if (pixelSize == 4)
        spi_kit::bgraOverBlack(src, dst, 1);
      else
        std::memcpy(dst, src, 3);
    }
  }
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  spi_kit::Bytes data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  Decoder d;
  if (!d.parse(data)) return kSpiUnknownFormat;
  const AvifApi& api = *d.api;
  if (api.avifDecoderNextImage(d.dec) != AVIF_RESULT_OK) return kSpiBrokenData;
  const avifImage* image = d.dec->image;
  Transform t(api, *image);
  if (t.cropped) {
    d.view = api.avifImageCreateEmpty();
    if (!d.view) return kSpiNoMemory;
    if (api.avifImageSetViewRect(d.view, image, &t.crop) == AVIF_RESULT_OK) {
      image = d.view;
    } else {  // the whole picture, then
      t.crop = {0, 0, image->width, image->height};
      t.cropped = false;
    }
  }
  const bool alpha = image->alphaPlane != nullptr;
  const bool turned = t.quarterTurns != 0 || t.mirror >= 0;
  if (!dib.allocate(turned ? t.width() : static_cast<int>(image->width),
                    turned ? t.height() : static_cast<int>(image->height)))
    return kSpiNoMemory;

  avifRGBImage rgb;
  api.avifRGBImageSetDefaults(&rgb, image);
  rgb.depth = 8;
  if (!alpha && !turned) {
    // The common case: libavif writes the BGR rows of the picture itself.
    rgb.format = AVIF_RGB_FORMAT_BGR;
    rgb.pixels = dib.row(0);
    rgb.rowBytes = static_cast<uint32_t>(dib.stride());
    return api.avifImageYUVToRGB(image, &rgb) == AVIF_RESULT_OK ? kSpiSuccess : kSpiBrokenData;
  }
  const int pixelSize = alpha ? 4 : 3;
  rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
  rgb.rowBytes = rgb.width * static_cast<uint32_t>(pixelSize);
  const size_t bytes = static_cast<size_t>(rgb.rowBytes) * rgb.height;
  std::unique_ptr<uint8_t, void (*)(void*)> pixels(static_cast<uint8_t*>(std::malloc(bytes)),
                                                   std::free);
  if (!pixels) return kSpiNoMemory;
  spi_kit::preferHugePages(pixels.get(), bytes);
  rgb.pixels = pixels.get();
  if (api.avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) return kSpiBrokenData;
  if (!turned) {
    for (int y = 0; y < dib.height(); ++y)
      spi_kit::bgraOverBlack(pixels.get() + static_cast<size_t>(y) * rgb.rowBytes, dib.row(y),
                             dib.width());
    return kSpiSuccess;
  }
  place(pixels.get(), rgb.rowBytes, pixelSize, static_cast<int>(rgb.width),
        static_cast<int>(rgb.height), t, dib);
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
