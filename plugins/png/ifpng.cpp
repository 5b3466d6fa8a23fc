// PNG through libpng: every colour type and depth as 24 bits, alpha composed over black.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "spi_import_entry.h"

namespace {

const char* const kTexts[] = {"00IN", "PNG plug-in for Lumika2 (libpng)", "*.png", "PNG", nullptr};

bool sniff(const uint8_t* head) { return png_sig_cmp(head, 0, 8) == 0; }

// A file positioned at the data, closed when it goes.
struct File {
  FILE* f = nullptr;
  File(const char* path, int32_t offset) {
    if (!path || offset < 0) return;
    f = std::fopen(path, "rb");
    if (f && std::fseek(f, offset, SEEK_SET) != 0) {
      std::fclose(f);
      f = nullptr;
    }
  }
  ~File() {
    if (f) std::fclose(f);
  }
};

// Reading state that longjmp may leave at any point: everything here is freed by the
// destructor, never by code after png_read_*.
struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  spi_kit::Block rgba;
  std::vector<png_bytep> rows;
  Reader() {
    // A plug-in prints nothing: errors end the decode quietly, warnings are dropped.
    png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    if (png) info = png_create_info_struct(png);
  }
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
  bool ok() const { return png && info; }
};

bool measure(const char* path, int32_t offset, int& width, int& height) {
  File file(path, offset);
  Reader r;
  if (!file.f || !r.ok()) return false;
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, file.f);
  png_read_info(r.png, r.info);
  width = static_cast<int>(png_get_image_width(r.png, r.info));
  height = static_cast<int>(png_get_image_height(r.png, r.info));
  return true;
}

int32_t decodeInto(Reader& r, FILE* f, spi_kit::Dib24& dib) {
  if (setjmp(png_jmpbuf(r.png))) return kSpiBrokenData;
  png_init_io(r.png, f);
  png_set_user_limits(r.png, 1000000, 1000000);
  png_read_info(r.png, r.info);
  const png_uint_32 w = png_get_image_width(r.png, r.info);
  const png_uint_32 h = png_get_image_height(r.png, r.info);
  const int colourType = png_get_color_type(r.png, r.info);
  const bool alpha =
      (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
  png_set_expand(r.png);  // palette to RGB, low grey depths to 8 bits, tRNS to alpha
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_bgr(r.png);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (!dib.allocate(static_cast<int>(w), static_cast<int>(h))) return kSpiNoMemory;
  r.rows.resize(h);
  if (!alpha) {
    for (png_uint_32 y = 0; y < h; ++y) r.rows[y] = dib.row(static_cast<int>(y));
    png_read_image(r.png, r.rows.data());
  } else {
    r.rgba = spi_kit::workingBlock(static_cast<size_t>(w) * h * 4);
    if (!r.rgba) return kSpiNoMemory;
    for (png_uint_32 y = 0; y < h; ++y) r.rows[y] = r.rgba.get() + static_cast<size_t>(y) * w * 4;
    png_read_image(r.png, r.rows.data());
    for (png_uint_32 y = 0; y < h; ++y)
      spi_kit::bgraOverBlack(r.rows[y], dib.row(static_cast<int>(y)), static_cast<int>(w));
  }
  return kSpiSuccess;
}

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  File file(path, offset);
  if (!file.f) return kSpiFileReadError;
  Reader r;
  if (!r.ok()) return kSpiNoMemory;
  return decodeInto(r, file.f, dib);
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
