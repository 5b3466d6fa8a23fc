/*
 * Decides whether the shown folder and the photo list have drifted apart, and runs the watcher's
 * reconcile. reconcileWithFolder first settles which folder is current: one inside an archive only
 * has its tree rebuilt, and a vanished folder falls back to its slot root. It then rebuilds the
 * tree and asks folderDiffersFromList. Only on a difference does it rescan through the host,
 * restore the position by the remembered name and redraw.
 */
#include "core/files/watch_reconcile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "core/base/posix_file.h"
#include "core/library/archive_path.h"
#include "core/library/folder_path.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

std::string asciiLower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

bool onDisk(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool folderDiffersFromList(const PhotoList& list, const PhotoExtensions& extensions) {
  std::unordered_set<std::string> listed;
  // Entries are numbered from 1. The first one missing from disk ends the check; lstat counts a
  // dangling link as present.
  for (int i = 1; i <= list.count(); ++i) {
    if (!onDisk(list.entryPath(i))) return true;
    listed.insert(asciiLower(list.entry(i).name));
  }
  DIR* dir = ::opendir(list.currentFolder.c_str());
  // An unreadable folder reports no difference.
  if (!dir) return false;
  bool differs = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Names are compared after lowering ASCII letters only.
    if (!extensions.isPhoto(name) || listed.count(asciiLower(name))) continue;
    struct stat st;
    if (::stat(joinPath(list.currentFolder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      continue;  // a folder named like a photo is no photo
    differs = true;
    break;
  }
  ::closedir(dir);
  return differs;
}

bool reconcileWithFolder(PhotoList& list, const PhotoExtensions& extensions,
                         const std::array<std::string, 4>& slotRoots, ReconcileHost& host) {
  if (!list.watchEnabled) return false;
  if (list.ignoreNextChange) {
    list.ignoreNextChange = false;
    return false;
  }
  // The name is taken before any rescan, and is empty when the position is out of range.
  const std::string remembered =
      list.position >= 1 && list.position <= list.count() ? list.entry(list.position).name : "";

  if (!isDirectory(list.currentFolder)) {
    const ArchivePath archive = splitArchivePath(list.currentFolder);
    // A path into an archive is not a directory, so only its tree is rebuilt and no comparison is
    // made.
    if (!list.currentFolder.empty() && !archive.archiveFile.empty()) {
      host.rebuildTree(list.currentFolder);
      return false;
    }
    const int slot = list.folderSlot;
    // Configured folders 1 to 3 fall back to their root with position 1; any other slot leaves no
    // current folder.
    if (slot >= 1 && slot <= 3) {
      const std::string& root = slotRoots[static_cast<size_t>(slot)];
      list.currentFolder = root;
      list.slotFolder[static_cast<size_t>(slot)] = root;
      list.slotPosition[static_cast<size_t>(slot)] = 1;
    } else {
      list.currentFolder.clear();
    }
  }
  host.rebuildTree(list.currentFolder);
  if (!folderDiffersFromList(list, extensions)) return false;

  host.scanFolder();
  // When no entry matches the remembered name, the position falls to the last entry.
  int position = list.count();
  for (int i = 1; i <= list.count(); ++i) {
    if (folder_path::equalIgnoringCase(list.entry(i).name, remembered)) {
      position = i;
      break;
    }
  }
  list.setPosition(position);
  host.redrawStrips(1, true);
  return true;
}

}  // namespace lumika
