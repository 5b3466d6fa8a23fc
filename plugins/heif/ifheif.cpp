// HEIF, HEIC and AVIF through libheif: the primary image, alpha composed over black. Built
// twice: as the HEIF/HEIC plug-in and, with SPI_AVIF defined, as the AVIF plug-in.
#include <libheif/heif.h>

#include <cstring>
#include <vector>

#include "spi_import_entry.h"

namespace {

#ifdef SPI_AVIF
const char* const kTexts[] = {"00IN", "AVIF plug-in for Lumika2 (libheif)", "*.avif", "AVIF",
                              nullptr};
#else
const char* const kTexts[] = {"00IN", "HEIF/HEIC plug-in for Lumika2 (libheif)",
                              "*.heic;*.heif;*.hif", "HEIF/HEIC", nullptr};
#endif

bool sniff(const uint8_t* head) {
  if (std::memcmp(head + 4, "ftyp", 4) != 0) return false;
  const heif_brand2 brand = heif_read_main_brand(head, 12);
  const bool avif = brand == heif_fourcc('a', 'v', 'i', 'f') || brand == heif_fourcc('a', 'v', 'i', 's');
#ifdef SPI_AVIF
  return avif;
#else
  return !avif && heif_check_filetype(head, 32) == heif_filetype_yes_supported;
#endif
}

// A context and what was taken from it, released in the right order.
struct Heif {
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  ~Heif() {
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    if (context) heif_context_free(context);
  }
  bool open(const std::vector<uint8_t>& data) {
    if (!context) return false;
    if (heif_context_read_from_memory_without_copy(context, data.data(), data.size(), nullptr)
            .code != heif_error_Ok)
      return false;
    return heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok;
  }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  std::vector<uint8_t> data;
  Heif h;
  if (!spi_kit::readFile(path, offset, data) || !h.open(data)) return false;
  width = heif_image_handle_get_width(h.handle);
  height = heif_image_handle_get_height(h.handle);
  return true;
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  std::vector<uint8_t> data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  Heif h;
  if (!h.open(data)) return kSpiUnknownFormat;
  const bool alpha = heif_image_handle_has_alpha_channel(h.handle);
  if (heif_decode_image(h.handle, &h.image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                        nullptr)
          .code != heif_error_Ok)
    return kSpiBrokenData;
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(h.image, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(h.image, heif_channel_interleaved);
  const int height = heif_image_get_height(h.image, heif_channel_interleaved);
  if (!plane || width <= 0 || height <= 0 || stride < width * (alpha ? 4 : 3))
    return kSpiBrokenData;
  if (!dib.allocate(width, height)) return kSpiNoMemory;
  for (int y = 0; y < height; ++y) {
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
