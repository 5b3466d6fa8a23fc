#pragma once
// What the cleanup program removes before an uninstall: the viewer's scratch folder, its
// thumbnail cache and its settings file, all in the program's own folder. Nothing else there
// is touched (the favorites files, the help texts, the program itself), and nothing outside
// it: a link among the three is removed as a link, never followed.
#include <filesystem>

namespace lumika {

class TShfOperation;

// Deletes folder/Temp, folder/Thumbnail (with everything below it), folder/Lumika2-ini.dat,
// folder/Lumika2-spi-skip.dat (the plug-ins set aside after a crash) and
// folder/Lumika2-spi-info.dat (what the plug-ins the user added said about themselves).
// The two folders go through the shell operation, set to delete without undo; whatever cannot
// be deleted stays, and the rest goes on.
void CleanDataFolder(const std::filesystem::path& folder, TShfOperation& op);

}  // namespace lumika
