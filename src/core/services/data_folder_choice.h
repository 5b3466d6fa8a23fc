#pragma once
// Which folder the program keeps its data in. A copy that runs from a folder it may write (the
// build folder, a copy on a USB stick) keeps everything in its own folder. An installed copy,
// whose folder the user may not write (or that is marked as installed for all users), keeps it
// in the user's own data folder, $XDG_DATA_HOME/Lumika2 (~/.local/share/Lumika2 by default).
// LUMIKA2_DATA_DIR names another folder for either.
#include <string>
#include <vector>

namespace lumika {

// A file of this name in the program folder marks a copy installed for all users: its data
// goes to each user's own folder even when the program folder could be written (by root).
inline constexpr const char* kPerUserDataMarker = "Lumika2-per-user-data";

struct DataFolderPlaces {
  std::string overrideDir;          // LUMIKA2_DATA_DIR, when set and not empty
  std::string programDir;           // the folder of the running executable
  bool programDirIsOwn = false;     // writable by the user and not marked as installed
  std::string xdgDataHome;          // XDG_DATA_HOME as set (used only when absolute)
  std::string home;                 // the user's home folder

  // The places of the running process: its environment, its executable and the user.
  static DataFolderPlaces ofThisProcess();
};

struct DataFolderChoice {
  std::string dir;                   // empty when no data folder can be used
  std::vector<std::string> problem;  // why not, as message lines (Japanese), when dir is empty
};

// Chooses the data folder. The per-user folder is made (mode 0700, with its parents) when it
// is missing and `create` is set; a file or a dangling link in its place is never replaced or
// followed, and nothing is written anywhere else then.
DataFolderChoice chooseDataFolder(const DataFolderPlaces& places, bool create = true);

}  // namespace lumika
