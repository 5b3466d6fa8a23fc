// Feeds arbitrary bytes as a ZIP archive to the check, the member listing and the extraction
// of every member into a scratch folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/library/zip_archive.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("zip-fuzz");
  const std::string archive = (scratch.path / "input.zip").string();
  const std::filesystem::path dest = scratch.path / "out";
  {
    FILE* f = fopen(archive.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
  }
  std::error_code ec;
  std::filesystem::create_directory(dest, ec);
  if (lumika::checkArchive(archive)) {
    for (const std::string& member : lumika::listMembers(archive)) {
      lumika::ExtractResult r = lumika::extractMember(archive, member, dest.string(), 1 << 24);
      // Whatever the names, an extracted file lies below the destination.
      if (r.ok() && r.path.rfind(dest.string() + "/", 0) != 0) abort();
    }
  } else if (!lumika::listMembers(archive).empty()) {
    abort();  // the listing checks the archive the same way
  }
  std::filesystem::remove_all(dest, ec);
  return 0;
}
