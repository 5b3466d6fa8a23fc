#include "cleanup/data_cleanup.h"

#include <system_error>

#include "core/services/shf_operation.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// A folder of the data is deleted with its contents; a link in its place only as a link.
void deleteDataFolder(const fs::path& path, TShfOperation& op) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec) return;
  if (fs::is_symlink(status)) {
    fs::remove(path, ec);
    return;
  }
  if (!fs::is_directory(status)) return;
  op.FromFFList.clear();
  op.FromFFList.push_back(path.string());
  op.OperationF = foDELETE;
  op.Options.ALLOWUNDO = false;
  try {
    op.Execute();  // what cannot be deleted stays
  } catch (const ShfOperationError&) {
    // Cannot happen: a source is always given.
  }
}

}  // namespace

void CleanDataFolder(const fs::path& folder, TShfOperation& op) {
  deleteDataFolder(folder / "Temp", op);
  deleteDataFolder(folder / "Thumbnail", op);
  // The settings file, the record of plug-ins set aside after a crash (there only when one
  // crashed) and what the plug-ins the user added said about themselves (there only when the
  // user added one). A file (or a link) only: a folder of that name is not ours.
  for (const char* name : {"Lumika2-ini.dat", "Lumika2-spi-skip.dat", "Lumika2-spi-info.dat"}) {
    std::error_code ec;
    const fs::path file = folder / name;
    if (!fs::is_directory(fs::symlink_status(file, ec))) fs::remove(file, ec);
  }
}

}  // namespace lumika
