#pragma once
// Where the program keeps its data: the folder of the executable (DataDir) and the
// folders and files below it.
#include <string>
#include <vector>

namespace lumika {

struct DataPaths {
  std::string dataDir;   // no trailing "/"
  std::string tempDir;   // DataDir/Temp: archive members extracted for decoding
  std::string thumbDir;  // DataDir/Thumbnail, with 01, 02, 03 for the configured folders
  std::string settingsFile;
  std::string favoritesFolders;  // OkiniF.dat
  std::string favoritesList;     // Okini.dat
  std::string favoritesSecond;   // Okini2.dat
  // The lock of the copy that owns the data folder: it empties Temp and tidies the folder.
  std::string dataLockFile;  // DataDir/.Lumika2.lock

  static DataPaths under(const std::string& dataDir);
};

// The folder of the running executable (the bundled plug-ins lie there), whatever
// LUMIKA2_DATA_DIR says.
std::string programDir();

// True when path is a folder itself, not a symbolic link (to a folder or not) nor a file.
bool isRealFolder(const std::string& path);

struct DataFolderProblem {
  enum Kind { kNotCreated, kNotAFolder };
  enum Area { kTemp, kThumbnails };
  Kind kind;
  Area area;
  std::string place;  // the path at fault
};

// Creates Temp, Thumbnail and Thumbnail/01..03 where missing, in that order. A data folder is
// used only when it is a real folder: a symbolic link or a file in its place is never
// followed, written or emptied. When Temp, or Thumbnail or one of its 01..03, cannot be
// created or is no real folder, its path in `paths` is emptied (nothing is extracted, or
// nothing cached, for the run) and one problem is returned for it.
std::vector<DataFolderProblem> createDataFolders(DataPaths& paths);

}  // namespace lumika
