#pragma once
// How the records about plug-in files tell that a file is still the one they were made for:
// the same size and modification time.
#include <cstdint>
#include <optional>
#include <string>

#include "core/services/file_stamp.h"

namespace lumika {

struct SpiFileStamp {
  uint64_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const SpiFileStamp&) const = default;
};

// The plug-in file's stamp now; nullopt when it is no regular file.
inline std::optional<SpiFileStamp> spiFileStamp(const std::string& path) {
  const std::optional<FileStamp> stamp = fileStampOf(path);
  if (!stamp) return std::nullopt;
  return SpiFileStamp{static_cast<uint64_t>(stamp->size), stamp->modifiedNs};
}

}  // namespace lumika
