// HEIF and HEIC through libheif: the primary image, alpha composed over black. AVIF has its own
// plug-in on libavif.
#include <libheif/heif.h>

#include <cstring>
#include <initializer_list>

#include "lazy_library.h"
#include "spi_import_entry.h"

namespace {

// Every libheif function the plug-in calls, listed once and expanded both into HeifApi's members
// and into the loading in heif(), so a new call needs only a new entry here.
#define HEIF_FUNCTIONS(X)                                                                   \
  X(heif_context_alloc)                                                                     \
  X(heif_context_free) X(heif_context_read_from_memory_without_copy)                        \
      X(heif_context_get_primary_image_handle) X(heif_image_handle_get_width)               \
          X(heif_image_handle_get_height) X(heif_image_handle_has_alpha_channel)            \
              X(heif_decode_image) X(heif_image_get_plane_readonly) X(heif_image_get_width) \
                  X(heif_image_get_height) X(heif_image_release) X(heif_image_handle_release)

// One function pointer per name in HEIF_FUNCTIONS, filled once by heif().
struct HeifApi {
  HEIF_FUNCTIONS(LAZY_API_MEMBER)
};

// libheif, loaded at the first decode; null when it cannot be had.
const HeifApi* heif() {
  static spi_kit::LazyLibrary lib(SPI_HEIF_SONAME);
  static HeifApi table;
  // As a static local this runs once, on the first call; later calls only read ok.
  static const bool ok = [] {
#define LOAD(name) LAZY_API_LOAD(lib, table, name)
    HEIF_FUNCTIONS(LOAD)
#undef LOAD
    return true;
  }();
  return ok ? &table : nullptr;
}

// Compares the four bytes at offset 8, the major brand that follows the box type at offset 4; head
// must hold at least 12 bytes.
bool hasBrand(const uint8_t* head, std::initializer_list<const char*> brands) {
  for (const char* b : brands)
    if (std::memcmp(head + 8, b, 4) == 0) return true;
  return false;
}

const char* const kTexts[] = {"00IN", "HEIF/HEIC plug-in for Lumika2 (libheif)",
                              "*.heic;*.heif;*.hif", "HEIF/HEIC", nullptr};

// By the major brand of the "ftyp" box: the HEIF family.
bool sniff(const uint8_t* head) {
  if (std::memcmp(head + 4, "ftyp", 4) != 0) return false;
  return hasBrand(head,
                  {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"});
}

// A context and what was taken from it, released in the right order.
struct Heif {
  // Members are initialised in declaration order, so api is set before context uses it; the
  // destructor releases image, handle and context in the reverse order of their creation.
  const HeifApi* api = heif();
  heif_context* context = api ? api->heif_context_alloc() : nullptr;
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  ~Heif() {
    if (image) api->heif_image_release(image);
    if (handle) api->heif_image_handle_release(handle);
    if (context) api->heif_context_free(context);
  }
  bool open(const spi_kit::Bytes& data) {
    if (!context) return false;
    // The without-copy read makes libheif use data in place: in measure and decode data is
    // declared before the Heif, so it outlives the context.
    if (api->heif_context_read_from_memory_without_copy(context, data.data(), data.size(), nullptr)
            .code != heif_error_Ok)
      return false;
    return api->heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok;
  }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  spi_kit::Bytes data;
  Heif h;
  if (!spi_kit::readFile(path, offset, data) || !h.open(data)) return false;
  // Width and height come from the image handle, without decoding any pixels.
  width = h.api->heif_image_handle_get_width(h.handle);
  height = h.api->heif_image_handle_get_height(h.handle);
  return true;
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  spi_kit::Bytes data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  Heif h;
  if (!h.open(data)) return kSpiUnknownFormat;
  const HeifApi& api = *h.api;
  // Alpha picks interleaved RGBA, four bytes per pixel; otherwise RGB, three.
  const bool alpha = api.heif_image_handle_has_alpha_channel(h.handle);
  if (api.heif_decode_image(h.handle, &h.image, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            nullptr)
          .code != heif_error_Ok)
    return kSpiBrokenData;
  int stride = 0;
  const uint8_t* plane =
      api.heif_image_get_plane_readonly(h.image, heif_channel_interleaved, &stride);
  const int width = api.heif_image_get_width(h.image, heif_channel_interleaved);
  const int height = api.heif_image_get_height(h.image, heif_channel_interleaved);
  // A row must hold every pixel: 100 RGBA pixels need a stride of at least 400 bytes.
  if (!plane || width <= 0 || height <= 0 || stride < width * (alpha ? 4 : 3))
    return kSpiBrokenData;
  if (!dib.allocate(width, height)) return kSpiNoMemory;
  for (int y = 0; y < height; ++y) {
    // Rows may be padded past width times channels, so each is addressed by stride.
    const uint8_t* src = plane + static_cast<size_t>(y) * stride;
    if (alpha)
      spi_kit::rgbaOverBlack(src, dib.row(y), width);
    else
      spi_kit::rgbToBgr(src, dib.row(y), width);
  }
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
