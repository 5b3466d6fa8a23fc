#pragma once
// The Susie plug-in API as native shared objects. Plug-ins are "*.spi" files exporting these
// functions by name with C linkage. Windows' LONG, DWORD, WORD and short are the fixed-width
// types below; the lData cookie, IsSupported's header address and the memory handles are
// pointer-sized. A handle is a block from malloc: the plug-in allocates it, the host releases
// it with free. File names are the file system's bytes. This header is plain C++ with no
// dependencies so that plug-ins (ours and anyone's) can include it.
#include <cstdint>

extern "C" {

#pragma pack(push, 1)
// Filled by GetPictureInfo. hInfo, when not null, is a malloc'd text that the host frees.
struct SpiPictureInfo {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  uint16_t x_density;
  uint16_t y_density;
  int16_t colorDepth;
  void* hInfo;
};
#pragma pack(pop)

// The header of a device-independent bitmap, as in a BMP file (40 bytes).
struct SpiBitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // negative: the rows run from the top down
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(SpiBitmapInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");

// A colour-table entry: blue, green, red, reserved.
struct SpiRgbQuad {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

enum : uint32_t { kSpiBiRgb = 0, kSpiBiBitfields = 3 };

// Results of the API functions.
enum : int32_t {
  kSpiSuccess = 0,
  kSpiNotImplemented = -1,
  kSpiAborted = 1,
  kSpiUnknownFormat = 2,
  kSpiBrokenData = 3,
  kSpiNoMemory = 4,
  kSpiMemoryError = 5,
  kSpiFileReadError = 6,
  kSpiInternalError = 8,
};

// Source flag: bits 0-2 are 0 when buf names a file and len is the offset of the data in it.
enum : uint32_t { kSpiSourceFile = 0 };

// The size of the header buffer IsSupported reads from: 2 KB of file data.
enum : int32_t { kSpiHeaderBytes = 2048 };

typedef int32_t (*SpiProgressCallback)(int32_t nNum, int32_t nDenom, intptr_t lData);

typedef int32_t (*SpiGetPluginInfo)(int32_t infono, char* buf, int32_t buflen);
typedef int32_t (*SpiIsSupported)(const char* filename, const void* dw);
typedef int32_t (*SpiGetPictureInfo)(const char* buf, int32_t len, uint32_t flag,
                                     SpiPictureInfo* lpInfo);
typedef int32_t (*SpiGetPicture)(const char* buf, int32_t len, uint32_t flag, void** pHBInfo,
                                 void** pHBm, SpiProgressCallback lpPrgressCallback,
                                 intptr_t lData);
typedef int32_t (*SpiGetPreview)(const char* buf, int32_t len, uint32_t flag, void** pHBInfo,
                                 void** pHBm, SpiProgressCallback lpPrgressCallback,
                                 intptr_t lData);
typedef int32_t (*SpiConfigurationDlg)(void* parent, int32_t fnc);
typedef int32_t (*SpiGetArchiveInfo)(const char* buf, int32_t len, uint32_t flag, void** lphInf);
typedef int32_t (*SpiGetFileInfo)(const char* buf, int32_t len, const char* filename, uint32_t flag,
                                  void* lpInfo);
typedef int32_t (*SpiGetFile)(const char* src, int32_t len, char* dest, uint32_t flag,
                              SpiProgressCallback prgressCallback, intptr_t lData);

// Not part of the published API: a plug-in that exports this and returns non-zero may be
// called from several threads at once. Without it, calls into the plug-in are serialized.
typedef int32_t (*SpiThreadSafe)(void);
#define SPI_THREAD_SAFE_SYMBOL "Lumika2ThreadSafe"

}  // extern "C"
