/*
 * Moves and renames photo files through TShfOperation while keeping their thumbnail cache entries
 * with them, and carries a photo's Lumika companion files to a new source name. moveFileWithCache
 * and renameFileWithCache run the operation and show a failure message when asked. On success they
 * carry cache entries for configured folder slots 1..3, and dropCacheEntries removes the entries
 * of a photo that is gone. carryCompanions moves each companion with one of the two calls and
 * returns those left behind, which tellKeptCompanions lists.
 */
#include "core/files/move_with_cache.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/base/posix_file.h"
#include "core/files/thumbnail_carry.h"
#include "core/library/folder_path.h"
#include "core/library/lmk_files.h"
#include "core/library/lmk_relocate.h"
#include "core/services/shf_operation.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/rotation_side_file.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// The cache file of a photo path in configured folder slot, without creating its folder.
std::string cacheFileOf(const FileOpsContext& c, int slot, const std::string& path) {
  // An empty folder from cacheFolderPath means the path has no cache location, and the result is
  // empty too.
  const std::string folder =
      cacheFolderPath(c.thumbDir, slot, c.slotRoot(slot), folder_path::parent(path));
  if (folder.empty()) return {};
  return folder + "/" + cacheFileName(folder_path::leaf(path));
}

// The thumbnail and side file of oldPath become those of newPath; with keepOld (the photo
// stayed too) they are copied.
void carryCacheEntries(const FileOpsContext& c, int slot, const std::string& oldPath,
                       const std::string& newPath, bool keepOld) {
  // Slot 0 and any other value outside 1..3 have no cache entries to carry.
  if (slot < 1 || slot > 3) return;
  // The last argument is true to move the entries and false to copy them, when the old photo still
  // exists.
  carryThumbnail({c.thumbDir, slot, c.slotRoot(slot)}, folder_path::parent(oldPath),
                 folder_path::leaf(oldPath), folder_path::parent(newPath),
                 folder_path::leaf(newPath), !keepOld);
}

void makeWritable(const std::string& path) {
  struct stat st;
  // Adds only the owner's write bit, and only to a regular file that lacks it; the other
  // permission bits stay as they are.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

}  // namespace

// Deletes the thumbnail and side file of a photo in slot 1..3, then tries to remove their folder.
void dropCacheEntries(const FileOpsContext& c, int slot, const std::string& path) {
  if (slot < 1 || slot > 3) return;
  const std::string cache = cacheFileOf(c, slot, path);
  if (cache.empty()) return;
  removeCacheFile(cache, nullptr);
  removeCacheFile(sideFilePath(cache), nullptr);
  std::error_code ec;
  fs::remove(fs::path(cache).parent_path(), ec);  // only when it has become empty
}

bool moveFileWithCache(FileOpsContext& c, int slot, const std::string& oldPath,
                       const std::string& newPath, bool withMessage) {
  // MUILIDESTFILES is set for the move so that oldPath maps to exactly newPath.
  TShfOperation op(&c.platform);
  op.OperationF = foMOVE;
  op.FromFFList = {oldPath};
  op.ToFiles = {newPath};
  op.Options.MUILIDESTFILES = true;
  const int result = op.Execute();
  // A copy whose source could not be removed afterwards still counts as arrived.
  const bool copiedOnly = result == kShfIoError && nameExists(newPath) && nameExists(oldPath);
  // Any other failure leaves the cache untouched.
  if (result != kShfOk && !copiedOnly) {
    if (withMessage) c.prompter.ShowMessageLines(kMoveFailedLines);
    return false;
  }
  makeWritable(newPath);
  // When the source remains, copiedOnly makes the entries copied, so the old photo keeps its own.
  carryCacheEntries(c, slot, oldPath, newPath, copiedOnly);
  return true;
}

bool renameFileWithCache(FileOpsContext& c, const std::string& oldPath, const std::string& newPath,
                         bool withMessage) {
  TShfOperation op(&c.platform);
  op.OperationF = foRENAME;
  op.FromFFList = {oldPath};
  op.ToFolder = newPath;
  // Success needs both kShfOk and newPath actually existing afterwards.
  if (op.Execute() != kShfOk || !nameExists(newPath)) {
    if (withMessage) c.prompter.ShowMessageLines(kRenameFailedLines);
    return false;
  }
  // The slot comes from the displayed photo's folder, not from the caller.
  carryCacheEntries(c, c.displayed.folderSlot, oldPath, newPath, false);
  return true;
}

std::vector<std::string> carryCompanions(FileOpsContext& c, int slot, const std::string& oldSource,
                                         const std::string& newSource) {
  std::vector<std::string> kept;
  // A companion whose relocated path equals its current path is skipped and not reported as kept.
  for (const std::string& companion : FindLmkFiles(oldSource)) {
    const std::string target = relocatedLmkPath(companion, oldSource, newSource);
    if (target == companion) continue;
    // The file already there is never replaced; the companion stays where it is.
    const bool done =
        !nameExists(target) && (slot > 0 ? moveFileWithCache(c, slot, companion, target, false)
                                     : renameFileWithCache(c, companion, target, false));
    // Every companion that was blocked or failed is returned, in FindLmkFiles order.
    if (!done) kept.push_back(companion);
  }
  return kept;
}

void tellKeptCompanions(Prompter& prompter, const std::vector<std::string>& kept) {
  if (kept.empty()) return;
  MessageLines lines = {"次のLumika形式ファイルは、新しい名前のファイルが",
                        "すでに存在するなどの理由で、", "元の名前のまま残しました。"};
  // The window holds twelve lines.
  for (size_t i = 0; i < kept.size(); ++i) {
    // Three header lines leave room for eight names. If eleven lines are used and more than one
    // name remains, a count replaces them: ten kept gives eight names and "ほか2個", while nine kept
    // lists all nine.
    if (lines.size() == 11 && kept.size() - i > 1) {
      lines.push_back("ほか" + std::to_string(kept.size() - i) + "個");
      break;
    }
    lines.push_back("「" + folder_path::leaf(kept[i]) + "」");
  }
  prompter.ShowMessageLines(lines);
}

}  // namespace lumika
