/*
 * Handles a Lumika-format file whose source photo is gone by asking the user, in turn, whether to
 * point at the photo's new place or to send the Lumika-format file to the trash. The locate path
 * relocates the source's Lumika-format files, reports errors and files left in place, and opens
 * the shown file at its new path. The trash path also removes that file's cached thumbnail and
 * side file. A true result means the shown file was moved or trashed.
 */
#include "core/thumbs/missing_lmk_source.h"

#include "core/library/folder_path.h"
#include "core/library/lmk_relocate.h"
#include "core/services/problem_text.h"
#include "core/text/cp932.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/rotation_side_file.h"

namespace lumika {

bool MissingLmkSource::sourceMissing(const std::string& lmkFile, const std::string& sourceFile,
                                     const std::string& name) {
  const std::string sourceName = displayText(folder_path::leaf(sourceFile));
  // Only an answer of 1 takes the locate path, and its result is returned as it is, so a cancelled
  // or failed locate never goes on to the trash question.
  if (prompter_.AskYesNo({"元の画像ファイル", sourceName, "が存在しません。",
                          "元の画像ファイルのある場所を指定しますか？"}) == 1)
    return locate(lmkFile, sourceFile, name);
  if (prompter_.AskYesNo({"Lumika形式ファイル", displayText(name), "をごみ箱へ移動しますか？"}) == 1)
    return trash(lmkFile, name);
  return false;
}

bool MissingLmkSource::locate(const std::string& lmkFile, const std::string& sourceFile,
                              const std::string& name) {
  const auto chosen = host_.chooseFile("「" + displayText(name) + "」の元画像ファイルを指定",
                                       list_.currentFolder, folder_path::leaf(sourceFile));
  if (!chosen) return false;
  // Relocation works from sourceFile, so every Lumika-format file of that source may move, not
  // only lmkFile.
  const LmkRelocateResult result = relocateLmkFiles(sourceFile, *chosen);
  // Only a move out of the shown folder is a change of ours there.
  if (!result.moved.empty()) list_.ignoreNextChange = true;
  // An error is shown but does not stop the rest: files already moved are still reported and the
  // shown one may still open.
  if (!result.error.empty())
    platform_.showErrorBox("Lumika形式ファイルを移動できません。\n" +
                           withJapaneseErrnoReasons(result.error));
  if (!result.kept.empty()) {
    // A file of the new name stays as it is; its namesake stays where it was.
    MessageLines lines = {"移動先に同じ名前のファイルがあるため、",
                          "次のファイルは移動しませんでした。"};
    // The list starts with two lines, so it names at most ten kept files; the others are left out.
    for (const LmkRelocation& r : result.kept)
      if (lines.size() < 12) lines.push_back(displayText(folder_path::leaf(r.from)));
    prompter_.ShowMessageLines(lines);
  }
  // The shown file is found among the moved ones by its old path; opening its new path replaces
  // the failed show.
  for (const LmkRelocation& r : result.moved) {
    if (r.from != lmkFile) continue;
    host_.openPhotoPath(r.to);
    return true;
  }
  return false;  // the shown file did not move: the load error stays
}

bool MissingLmkSource::trash(const std::string& lmkFile, const std::string& name) {
  std::string error;
  // On failure nothing else changes: the cache and the list stay as they were.
  if (!platform_.moveToTrash(lmkFile, &error)) {
    platform_.showErrorBox("Lumika形式ファイル " + displayText(name) + "\nをごみ箱へ移動できません。");
    return false;
  }
  const int k = list_.folderSlot;
  // configuredFolders holds slots 1..3 from index 0, so slot k reads element k-1; any other slot
  // has no cache here.
  if (k >= 1 && k <= 3 && configuredFolders) {
    // This also creates the cache folder when it is missing. For a name such as x.jpg-002.lmk the
    // cache file is x.jpg-002_lmk.bmp.
    const std::string cacheFile =
        cacheFilePath(thumbDir, k, (*configuredFolders)[static_cast<size_t>(k - 1)],
                      list_.currentFolder, name);
    if (!cacheFile.empty()) {
      // Errors are not collected: a cache or side file that is not there does not undo the trash.
      removeCacheFile(cacheFile, nullptr);
      removeCacheFile(sideFilePath(cacheFile), nullptr);
    }
  }
  list_.ignoreNextChange = true;
  host_.reloadKeepingPosition();
  return true;
}

}  // namespace lumika
