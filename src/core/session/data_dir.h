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

  static DataPaths under(const std::string& dataDir);
};

// The folder of the running executable, or LUMIKA2_DATA_DIR when that is set.
std::string resolveDataDir();

// Creates Temp, Thumbnail and Thumbnail/01..03 where missing, in that order. Returns the
// folders that could not be created (empty when all exist).
std::vector<std::string> createDataFolders(const DataPaths& paths);

}  // namespace lumika
