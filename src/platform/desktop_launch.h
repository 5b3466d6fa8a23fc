#pragma once
// Starting other programs with a file, through GIO: no shell ever sees the file's path, so
// spaces, quotes, a leading "-" or bytes that are not UTF-8 reach the program as one
// unchanged argument. Kept free of Qt (GIO's headers and Qt's keywords do not mix).
#include <string>
#include <vector>

namespace lumika {

// Starts the application of a desktop entry with one file (its Exec line's %f, %F, %u or %U
// gets it). False with a reason when the entry cannot be loaded or the program not started.
bool launchDesktopEntryWithFile(const std::string& entryPath, const std::string& filePath,
                                std::string* error);

// Starts a program detached from this one (the program is searched in PATH when it has no
// "/"), with the arguments as they are. False with a reason when it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv, std::string* error);

}  // namespace lumika
