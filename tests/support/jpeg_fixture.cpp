/*
 * Makes JPEG test inputs with libjpeg. testPicture draws a gradient-and-checker bitmap. makeJpeg
 * and makeCmykJpeg compress into memory through Compressor, which owns the libjpeg state and the
 * output buffer. referenceDecode decodes back to RGB with fixed settings for comparison.
 * Compression options are set between jpeg_set_defaults, which would overwrite them, and
 * jpeg_start_compress.
 */
#include "support/jpeg_fixture.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace lumika::test {

Bitmap testPicture(int width, int height) {
  Bitmap b(width, height);
  // Red ramps from 0 to 255 across, green down, and blue alternates 220/30 in 4x4 checks. max(1,
  // ...) keeps a one-pixel side from dividing by zero: at width 64, x = 63 gives 255.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.setPixel(x, y,
                 {static_cast<uint8_t>(x * 255 / std::max(1, width - 1)),
                  static_cast<uint8_t>(y * 255 / std::max(1, height - 1)),
                  static_cast<uint8_t>(((x / 4 + y / 4) % 2) ? 220 : 30)});
  return b;
}

namespace {

// The error manager is hooked up before jpeg_create_compress. jpeg_mem_dest fills out and size as
// compression runs, and libjpeg's memory destination allocates with malloc, hence free in the
// destructor.
struct Compressor {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  Compressor() {
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &out, &size);
  }
  ~Compressor() {
    jpeg_destroy_compress(&c);
    std::free(out);
  }
  std::string bytes() const { return std::string(reinterpret_cast<char*>(out), size); }
};

}  // namespace

std::string makeJpeg(const Bitmap& picture, const JpegOptions& options) {
  Compressor k;
  k.c.image_width = static_cast<JDIMENSION>(picture.width());
  k.c.image_height = static_cast<JDIMENSION>(picture.height());
  k.c.input_components = options.grayscale ? 1 : 3;
  k.c.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space and input_components, so those are set first.
  jpeg_set_defaults(&k.c);
  jpeg_set_quality(&k.c, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&k.c);
  k.c.restart_in_rows = options.restartRows;
  if (options.restartMcus > 0) k.c.restart_interval = static_cast<unsigned>(options.restartMcus);
  // libjpeg's defaults sample luma 2x2 against 1x1 chroma (4:2:0); setting luma to 1x1 gives
  // 4:4:4.
  if (!options.grayscale && !options.subsample) {
    k.c.comp_info[0].h_samp_factor = k.c.comp_info[0].v_samp_factor = 1;
  }
  // An explicit factor overrides both of the above: 2 x 1 gives 4:2:2.
  if (!options.grayscale && options.lumaH > 0) {
    k.c.comp_info[0].h_samp_factor = options.lumaH;
    k.c.comp_info[0].v_samp_factor = options.lumaV;
  }
  // Without the JFIF APP0 segment, the Exif APP1 marker becomes the first segment after
  // start-of-image.
  if (!options.exifTiff.empty()) k.c.write_JFIF_header = FALSE;
  jpeg_start_compress(&k.c, TRUE);
  // Markers can only be written after jpeg_start_compress and before the first scanline.
  if (!options.exifTiff.empty()) {
    const std::string payload = std::string("Exif\0\0", 6) + options.exifTiff;
    jpeg_write_marker(&k.c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(payload.data()),
                      static_cast<unsigned>(payload.size()));
  }
  // Sized for three bytes a pixel; a grayscale row uses only the first width bytes.
  std::vector<uint8_t> row(static_cast<size_t>(picture.width()) * 3);
  while (k.c.next_scanline < k.c.image_height) {
    const int y = static_cast<int>(k.c.next_scanline);
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb p = picture.pixel(x, y);
      if (options.grayscale) {
        row[static_cast<size_t>(x)] = p.g;
      } else {
        row[3 * static_cast<size_t>(x)] = p.r;
        row[3 * static_cast<size_t>(x) + 1] = p.g;
        row[3 * static_cast<size_t>(x) + 2] = p.b;
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&k.c, &r, 1);
  }
  jpeg_finish_compress(&k.c);
  return k.bytes();
}

// cmyk must hold width * height * 4 bytes, which is not checked.
std::string makeCmykJpeg(int width, int height, const std::string& cmyk) {
  Compressor k;
  k.c.image_width = static_cast<JDIMENSION>(width);
  k.c.image_height = static_cast<JDIMENSION>(height);
  k.c.input_components = 4;
  k.c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&k.c);  // writes the Adobe marker for CMYK
  jpeg_set_quality(&k.c, 100, TRUE);
  jpeg_start_compress(&k.c, TRUE);
  while (k.c.next_scanline < k.c.image_height) {
    // Each row points straight into cmyk; the compressor only reads input rows, and the const_cast
    // just satisfies JSAMPROW.
    JSAMPROW r = reinterpret_cast<JSAMPROW>(const_cast<char*>(cmyk.data()) +
                                            static_cast<size_t>(k.c.next_scanline) * width * 4);
    jpeg_write_scanlines(&k.c, &r, 1);
  }
  jpeg_finish_compress(&k.c);
  return k.bytes();
}

Bitmap referenceDecode(const std::string& jpeg) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  // libjpeg's standard error manager ends the process on a fatal error, so a broken file does not
  // return here.
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&d, TRUE);
  // Output settings go after jpeg_read_header, which resets them, and before
  // jpeg_start_decompress.
  d.out_color_space = JCS_RGB;
  d.dct_method = JDCT_ISLOW;
  d.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&d);
  Bitmap out(static_cast<int>(d.output_width), static_cast<int>(d.output_height));
  std::vector<uint8_t> row(static_cast<size_t>(d.output_width) * 3);
  while (d.output_scanline < d.output_height) {
    // y is taken before reading, because jpeg_read_scanlines advances output_scanline.
    const int y = static_cast<int>(d.output_scanline);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (int x = 0; x < out.width(); ++x)
      out.setPixel(x, y,
                   {row[3 * static_cast<size_t>(x)], row[3 * static_cast<size_t>(x) + 1],
                    row[3 * static_cast<size_t>(x) + 2]});
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

}  // namespace lumika::test
