// GIF through giflib: the first frame on the logical screen; transparent pixels and the screen
// around the frame are black.
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "spi_import_entry.h"

namespace {

const char* const kTexts[] = {"00IN", "GIF plug-in for Lumika2 (giflib, first frame)", "*.gif",
                              "GIF", nullptr};

// Needs at least six readable bytes at head; both GIF signature versions are accepted.
bool sniff(const uint8_t* head) {
  return std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0;
}

bool measure(const char* path, int32_t offset, int& width, int& height) {
  spi_kit::Bytes data;
  // Ten bytes are enough: the six-byte signature and then the logical screen width and height,
  // each little-endian; bytes 6 and 7 of 0x20 0x03, for example, give a width of 0x0320 = 800.
  if (!spi_kit::readFile(path, offset, data, 10) || data.size() < 10 || !sniff(data.data()))
    return false;
  width = data[6] | data[7] << 8;
  height = data[8] | data[9] << 8;
  return true;
}

struct Memory {
  const spi_kit::Bytes* data;
  size_t at = 0;
};

// giflib's input callback: copies at most the bytes still left in the buffer and advances the
// cursor; a negative request copies nothing, and a short count tells giflib the data ended.
int readMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* m = static_cast<Memory*>(gif->UserData);
  const size_t left = m->data->size() - m->at;
  const size_t n = std::min(left, static_cast<size_t>(wanted < 0 ? 0 : wanted));
  std::memcpy(out, m->data->data() + m->at, n);
  m->at += n;
  return static_cast<int>(n);
}

// Closes the giflib handle on every return path of decode.
struct Gif {
  GifFileType* gif = nullptr;
  ~Gif() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

int32_t decode(const char* path, int32_t offset, spi_kit::Dib24& dib) {
  spi_kit::Bytes data;
  if (!spi_kit::readFile(path, offset, data)) return kSpiFileReadError;
  Memory memory{&data};
  int error = 0;
  Gif g;
  // DGifOpen starts reading through readMemory at once; data and memory are declared before g, so
  // they outlive the handle that points into them.
  g.gif = DGifOpen(&memory, readMemory, &error);
  if (!g.gif) return kSpiUnknownFormat;
  if (DGifSlurp(g.gif) != GIF_OK || g.gif->ImageCount < 1) return kSpiBrokenData;
  const SavedImage& frame = g.gif->SavedImages[0];
  const GifImageDesc& d = frame.ImageDesc;
  // A frame's local colour table takes precedence over the global one.
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : g.gif->SColorMap;
  if (!map || !frame.RasterBits) return kSpiBrokenData;
  int width = g.gif->SWidth, height = g.gif->SHeight;
  // A zero screen size falls back to the frame's extent: Left 10 with Width 100 gives a width of
  // 110.
  if (width <= 0 || height <= 0) {
    width = d.Left + d.Width;
    height = d.Top + d.Height;
  }
  if (!dib.allocate(width, height)) return kSpiNoMemory;

  GraphicsControlBlock gcb{};
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  // The preset value means no palette index matches as transparent unless the function sets a real
  // one; the return value is not needed.
  DGifSavedExtensionToGCB(g.gif, 0, &gcb);
  // Each pixel is written once: the frame's colour, or black around the frame, for transparent
  // pixels and for indexes beyond the colour table.
  for (int top = 0; top < height; ++top) {
    uint8_t* dst = dib.row(top);
    const int y = top - d.Top;
    if (y < 0 || y >= d.Height) {
      std::memset(dst, 0, static_cast<size_t>(width) * 3);
      continue;
    }
    // RasterBits holds the frame row by row, d.Width bytes per row.
    const GifByteType* src = frame.RasterBits + static_cast<size_t>(y) * d.Width;
    for (int left = 0; left < width; ++left, dst += 3) {
      const int x = left - d.Left;
      // -1 marks columns left or right of the frame, so they are painted black below.
      const int index = x >= 0 && x < d.Width ? src[x] : -1;
      if (index < 0 || index == gcb.TransparentColor || index >= map->ColorCount) {
        dst[0] = dst[1] = dst[2] = 0;
        continue;
      }
      const GifColorType& c = map->Colors[index];
      // The picture's pixels are stored blue, green, red.
      dst[0] = c.Blue;
      dst[1] = c.Green;
      dst[2] = c.Red;
    }
  }
  return kSpiSuccess;
}

}  // namespace

SPI_IMPORT_PLUGIN(kTexts, sniff, measure, decode)
