/*
 * Builds the fixed paths below a data folder, finds the executable's folder, and creates the Temp
 * and Thumbnail folders without following symbolic links. DataPaths::under gives the paths;
 * createDataFolders then blanks each path it could not make into a real folder, so later code sees
 * an empty path instead of a bad one.
 */
#include "core/session/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/library/folder_path.h"

namespace lumika {

namespace fs = std::filesystem;

DataPaths DataPaths::under(const std::string& dataDir) {
  // Normalising the folder makes "/data/" and "/data" give the same paths, with no doubled "/".
  const std::string dir = folder_path::withoutTrailingSlash(dataDir);
  DataPaths p;
  p.dataDir = dir;
  p.tempDir = dir + "/Temp";
  p.thumbDir = dir + "/Thumbnail";
  p.settingsFile = dir + "/Lumika2-ini.dat";
  p.favoritesFolders = dir + "/OkiniF.dat";
  p.favoritesList = dir + "/Okini.dat";
  p.favoritesSecond = dir + "/Okini2.dat";
  p.dataLockFile = dir + "/.Lumika2.lock";
  return p;
}

std::string programDir() {
  std::error_code ec;
  // /proc/self/exe is the Linux link to the running binary. If reading it fails, the current
  // working directory is used instead.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

bool isRealFolder(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link to a folder fails S_ISDIR.
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Makes the folder when nothing is there; nullopt when a real folder is there afterwards.
std::optional<DataFolderProblem::Kind> makeRealFolder(const std::string& dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) {
    // EEXIST means something appeared after the first lstat; the second lstat then finds out what
    // it is.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return DataFolderProblem::kNotCreated;
    if (lstat(dir.c_str(), &st) != 0) return DataFolderProblem::kNotCreated;
  }
  if (!S_ISDIR(st.st_mode)) return DataFolderProblem::kNotAFolder;
  return std::nullopt;
}

}  // namespace

std::vector<DataFolderProblem> createDataFolders(DataPaths& paths) {
  std::vector<DataFolderProblem> problems;
  // A data folder named by LUMIKA2_DATA_DIR may not exist yet; the program folder always does.
  // What cannot be made shows in the folders below.
  std::error_code ec;
  if (!paths.dataDir.empty()) fs::create_directories(paths.dataDir, ec);
  if (auto kind = makeRealFolder(paths.tempDir)) {
    problems.push_back({*kind, DataFolderProblem::kTemp, paths.tempDir});
    paths.tempDir.clear();
  }
  for (const std::string& dir :
       {paths.thumbDir, paths.thumbDir + "/01", paths.thumbDir + "/02", paths.thumbDir + "/03"}) {
    if (auto kind = makeRealFolder(dir)) {
      problems.push_back({*kind, DataFolderProblem::kThumbnails, dir});
      paths.thumbDir.clear();
      // Stops at the first failure, so at most one thumbnail problem is reported and the later
      // subfolders are not tried.
      break;
    }
  }
  return problems;
}

}  // namespace lumika
