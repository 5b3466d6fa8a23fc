/*
 * Finds the plug-in API's exported functions in a loaded module by name, records which of them
 * exist as a bitmask, and makes one decode attempt through IsSupported, GetPictureInfo and
 * GetPicture. lookUp fills an SpiEntryPoints, and its presence() bits can later be tested by name
 * with hasEntryPoint without the module. tryPluginDecode calls its three entry points without
 * checking them, so the caller must hold all three non-null.
 */
#include "core/plugins/spi_entry_points.h"

#include <cstdlib>

#include "core/plugins/spi_wire.h"

namespace lumika {

namespace {

template <class F>
void lookUpOne(const SharedObject& module, const char* name, F& entry) {
  // F is deduced from the field passed in, so each symbol's address takes the exact
  // function-pointer type of its slot.
  entry = reinterpret_cast<F>(module.symbol(name));
}

// The progress callback handed to GetPicture. Nobody follows a plug-in's progress here, so a
// decode is never asked to stop.
extern "C" int32_t spiProgress(int32_t, int32_t, intptr_t) { return 0; }

}  // namespace

SpiEntryPoints SpiEntryPoints::lookUp(const SharedObject& module) {
  SpiEntryPoints e;
  lookUpOne(module, "GetPluginInfo", e.GetPluginInfo);
  lookUpOne(module, "ConfigurationDlg", e.ConfigurationDlg);
  lookUpOne(module, "IsSupported", e.IsSupported);
  lookUpOne(module, "GetPictureInfo", e.GetPictureInfo);
  lookUpOne(module, "GetPicture", e.GetPicture);
  lookUpOne(module, "GetPreview", e.GetPreview);
  lookUpOne(module, "GetArchiveInfo", e.GetArchiveInfo);
  lookUpOne(module, "GetFileInfo", e.GetFileInfo);
  lookUpOne(module, "GetFile", e.GetFile);
  return e;
}

unsigned SpiEntryPoints::presence() const {
  // The order of this array must match spi_wire::kEntryNames, since bit i is read as that name: a
  // plug-in with only IsSupported, GetPictureInfo and GetPicture gives bits 2, 3 and 4, that is 4
  // + 8 + 16 = 28.
  const void* in[] = {reinterpret_cast<const void*>(GetPluginInfo),
                      reinterpret_cast<const void*>(ConfigurationDlg),
                      reinterpret_cast<const void*>(IsSupported),
                      reinterpret_cast<const void*>(GetPictureInfo),
                      reinterpret_cast<const void*>(GetPicture),
                      reinterpret_cast<const void*>(GetPreview),
                      reinterpret_cast<const void*>(GetArchiveInfo),
                      reinterpret_cast<const void*>(GetFileInfo),
                      reinterpret_cast<const void*>(GetFile)};
  unsigned bits = 0;
  for (int i = 0; i < spi_wire::kEntryCount; ++i)
    if (in[i]) bits |= 1u << i;
  return bits;
}

// Names are compared exactly, and a name that is not in the list counts as absent.
bool hasEntryPoint(unsigned presence, const std::string& name) {
  for (int i = 0; i < spi_wire::kEntryCount; ++i)
    if (name == spi_wire::kEntryNames[i]) return (presence >> i) & 1u;
  return false;
}

SpiTry tryPluginDecode(const SpiEntryPoints& api, const char* path, const char* header,
                       int32_t offset, SpiBlocks* out) {
  // The header is passed from offset, so at 128 IsSupported sees the bytes after the MacBinary
  // prefix.
  if (api.IsSupported(path, header + offset) == 0) return SpiTry::kNotSupported;
  SpiPictureInfo info{};
  // Only GetPicture's blocks are kept: the info text block is freed at once and this call's result
  // is not looked at.
  api.GetPictureInfo(path, offset, kSpiSourceFile, &info);
  std::free(info.hInfo);
  void* hInfo = nullptr;
  void* hBits = nullptr;
  const int32_t result =
      api.GetPicture(path, offset, kSpiSourceFile, &hInfo, &hBits, spiProgress, 0);
  if (result != kSpiSuccess) return SpiTry::kNoPicture;
  // The same block given twice is freed once.
  if (hBits == hInfo) hBits = nullptr;
  // If only one block came back, it is freed and no picture is reported, so *out is always either
  // both blocks or neither.
  if (!hInfo || !hBits) {
    std::free(hInfo);
    std::free(hBits);
    return SpiTry::kNoPicture;
  }
  // *out is written only on success.
  out->info = hInfo;
  out->bits = hBits;
  return SpiTry::kPicture;
}

}  // namespace lumika
