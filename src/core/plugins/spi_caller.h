#pragma once
// How the host reaches a loaded plug-in's decoding: in the program (the program's own
// plug-ins) or through helper processes (plug-ins the user added).
#include <optional>
#include <string>

#include "core/plugins/spi_picture.h"

namespace lumika {

// How a call ended.
enum class SpiCallEnd {
  kAnswered,    // the plug-in answered (with or without a picture)
  kCrashed,     // its process died: a signal, an abort, an exit
  kHung,        // it did not answer in time and was stopped
  kNotStarted,  // its helper process could not be started
};

struct SpiDecodeReply {
  SpiCallEnd end = SpiCallEnd::kAnswered;
  std::string howItEnded;             // kCrashed: "signal 11", "exit 3" ...
  std::optional<SpiPicture> picture;  // checked: header, colour table and rows inside the blocks
};

class SpiCaller {
 public:
  virtual ~SpiCaller() = default;
  // IsSupported, GetPictureInfo and GetPicture for the file, with its data at offset 0 and
  // then, when macBinary, at 128, until a picture comes. header is the host's header buffer:
  // the file's first 2176 bytes with room to spare after them.
  virtual SpiDecodeReply decode(const std::string& path, const char* header, bool macBinary) = 0;
};

}  // namespace lumika
