#include "core/session/data_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/library/folder_path.h"

namespace lumika {

namespace fs = std::filesystem;

DataPaths DataPaths::under(const std::string& dataDir) {
  const std::string dir = folder_path::withoutTrailingSlash(dataDir);
  DataPaths p;
  p.dataDir = dir;
  p.tempDir = dir + "/Temp";
  p.thumbDir = dir + "/Thumbnail";
  p.settingsFile = dir + "/Lumika2-ini.dat";
  p.favoritesFolders = dir + "/OkiniF.dat";
  p.favoritesList = dir + "/Okini.dat";
  p.favoritesSecond = dir + "/Okini2.dat";
  return p;
}

std::string resolveDataDir() {
  if (const char* env = std::getenv("LUMIKA2_DATA_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::vector<std::string> createDataFolders(const DataPaths& paths) {
  std::vector<std::string> failed;
  for (const std::string& dir :
       {paths.tempDir, paths.thumbDir, paths.thumbDir + "/01", paths.thumbDir + "/02",
        paths.thumbDir + "/03"}) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) continue;
    fs::create_directory(dir, ec);
    if (!fs::is_directory(dir, ec)) failed.push_back(dir);
  }
  return failed;
}

}  // namespace lumika
