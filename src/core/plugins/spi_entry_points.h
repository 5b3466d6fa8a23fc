#pragma once
// The nine entry points of the plug-in API, looked up by name in a loaded plug-in.
#include <string>

#include "core/plugins/shared_object.h"
#include "core/plugins/spi_abi.h"

namespace lumika {

// Each null when the plug-in does not export it.
struct SpiEntryPoints {
  SpiGetPluginInfo GetPluginInfo = nullptr;
  SpiConfigurationDlg ConfigurationDlg = nullptr;
  SpiIsSupported IsSupported = nullptr;
  SpiGetPictureInfo GetPictureInfo = nullptr;
  SpiGetPicture GetPicture = nullptr;
  SpiGetPreview GetPreview = nullptr;
  SpiGetArchiveInfo GetArchiveInfo = nullptr;
  SpiGetFileInfo GetFileInfo = nullptr;
  SpiGetFile GetFile = nullptr;

  static SpiEntryPoints lookUp(const SharedObject& module);
  // One bit per entry point, in the order of spi_wire::kEntryNames.
  unsigned presence() const;
};

// Whether the presence bits hold the entry point of this name.
bool hasEntryPoint(unsigned presence, const std::string& name);

// The blocks a plug-in's GetPicture handed over; both set, or both null.
struct SpiBlocks {
  void* info = nullptr;
  void* bits = nullptr;
};

enum class SpiTry { kNotSupported, kNoPicture, kPicture };

// One attempt at the file with its data at offset: IsSupported on the header buffer from that
// offset, GetPictureInfo (its text block freed), GetPicture. A picture leaves its two blocks in
// *out for the caller to free. A plug-in that reports a failure owns whatever it left in the
// handles: they are never taken, as freeing them could free memory that was never ours.
SpiTry tryPluginDecode(const SpiEntryPoints& api, const char* path, const char* header,
                       int32_t offset, SpiBlocks* out);

}  // namespace lumika
