// Feeds arbitrary bytes as a desktop entry, from a file and as text: both readings must agree,
// and the status must follow from what was read (only an application with a command line
// that is not deleted can be started).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/services/desktop_entry.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lumika::DesktopEntryStatus;
  static const ScratchFolder scratch("desktop-entry-fuzz");
  if (size > (1u << 20)) return 0;  // not read from a file
  const std::string path = scratch.write("viewer.desktop", data, size);
  const lumika::DesktopEntry fromFile = lumika::readDesktopEntry(path);
  const lumika::DesktopEntry e =
      lumika::parseDesktopEntry(std::string(reinterpret_cast<const char*>(data), size));
  if (fromFile.status != e.status || fromFile.type != e.type || fromFile.name != e.name ||
      fromFile.nameJa != e.nameJa || fromFile.exec != e.exec ||
      fromFile.noDisplay != e.noDisplay || fromFile.hidden != e.hidden)
    abort();
  if (e.launchable() && (e.hidden || e.type != "Application" || e.exec.empty())) abort();
  if (e.status == DesktopEntryStatus::kNoExec && !e.exec.empty()) abort();
  if (e.status == DesktopEntryStatus::kNoEntryGroup &&
      (!e.type.empty() || !e.name.empty() || !e.exec.empty()))
    abort();
  return 0;
}
