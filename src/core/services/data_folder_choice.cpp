/*
 * Works out where the program keeps its data. ofThisProcess gathers the environment, the
 * executable's folder and whether that folder is the program's own. chooseDataFolder then takes
 * the override folder first, then the program folder, and otherwise the per-user folder. The
 * per-user folder is checked and created when it is missing, and message lines are returned on
 * failure.
 */
#include "core/services/data_folder_choice.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace lumika {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string executableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the executable link cannot be read, the current folder is used instead.
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string perUserFolder(const DataFolderPlaces& places) {
  std::string base;
  if (!places.xdgDataHome.empty() && places.xdgDataHome.front() == '/') {
    base = places.xdgDataHome;
  } else if (!places.home.empty()) {
    base = places.home + "/.local/share";
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return (base == "/" ? "" : base) + "/Lumika2";
}

std::vector<std::string> cannotMake(const std::string& dir, const std::string& why) {
  return {"データを保存するフォルダを使えません。", "「" + dir + "」", why, "プログラムを終了します。"};
}

}  // namespace

DataFolderPlaces DataFolderPlaces::ofThisProcess() {
  DataFolderPlaces places;
  places.overrideDir = environment("LUMIKA2_DATA_DIR");
  places.programDir = executableFolder();
  const std::string marker = places.programDir + "/" + kPerUserDataMarker;
  // Tested with the effective ids; the marker only has to exist.
  places.programDirIsOwn = faccessat(AT_FDCWD, places.programDir.c_str(), W_OK, AT_EACCESS) == 0 &&
                           access(marker.c_str(), F_OK) != 0;
  places.xdgDataHome = environment("XDG_DATA_HOME");
  places.home = environment("HOME");
  if (places.home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) places.home = pw->pw_dir;
  return places;
}

DataFolderChoice chooseDataFolder(const DataFolderPlaces& places, bool create) {
  // The override folder and the program folder are returned unchecked and never created.
  if (!places.overrideDir.empty()) return {places.overrideDir, {}};
  if (places.programDirIsOwn) return {places.programDir, {}};

  const std::string dir = perUserFolder(places);
  if (dir.empty())
    return {{}, {"データを保存するフォルダが決められません。",
                 "ホームフォルダ（環境変数 HOME）が設定されていません。", "プログラムを終了します。"}};
  struct stat st;
  // lstat tells whether anything holds the name; stat then follows a link to see what it leads to.
  if (lstat(dir.c_str(), &st) == 0) {
    // A link to a folder is the user's own choice; a file or a link to nothing is not a folder.
    struct stat target;
    if (stat(dir.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return {dir, {}};
    return {{}, cannotMake(dir, "同じ名前のファイルか、行き先のないリンクがあります。")};
  }
  if (!create) return {dir, {}};
  std::error_code ec;
  // Parent errors are ignored here; the mkdir below reports them.
  fs::create_directories(fs::path(dir).parent_path(), ec);
  // EEXIST passes, because another process may have made the folder meanwhile; the check below
  // confirms it is a folder.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return {{}, cannotMake(dir, "フォルダを作る権限がないか、ディスクに空きがありません。")};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {{}, cannotMake(dir, "同じ名前のファイルか、行き先のないリンクがあります。")};
  return {dir, {}};
}

}  // namespace lumika
