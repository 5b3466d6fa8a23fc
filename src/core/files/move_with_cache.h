#pragma once
// Moving and renaming one file together with what the thumbnail cache keeps for it (its
// thumbnail and its side file), and carrying a photo's Lumika-format files along.
#include <string>
#include <vector>

#include "core/files/file_ops_context.h"

namespace lumika {

inline const MessageLines kMoveFailedLines = {
    "ファイルを移動できませんでした。", "（原因は、表示中の写真のファイル名が変更されたか",
    "　削除された。または、移動先がCD-ROMだったなど", "　が考えられます）"};
inline const MessageLines kRenameFailedLines = {
    "ファイル名の変更ができませんでした。", "（原因は、ファイル名に使えない記号「\\/:.;*?\"<>|」",
    "　が含まれたいたか、もしくは、CD-ROMなどのファイル",
    "　名を変更しようとしたなどが考えられます）"};

// Moves oldPath to newPath (never over an existing file): within one file system a rename,
// across file systems a copy that is checked and flushed before the source goes. The moved
// file is writable by the user. With slot > 0 the photo's cache entries of configured folder
// slot follow it. When the source cannot be removed after the copy, the copy stays and so do
// the source and its cache entries (the cache entries are copied). False (with the message
// when withMessage) when nothing arrived at newPath.
bool moveFileWithCache(FileOpsContext& c, int slot, const std::string& oldPath,
                       const std::string& newPath, bool withMessage);

// Renames oldPath to newPath (never over an existing file); the cache entries follow when the
// displayed photo belongs to a configured folder. False (with the message when withMessage)
// when the rename failed.
bool renameFileWithCache(FileOpsContext& c, const std::string& oldPath, const std::string& newPath,
                         bool withMessage);

// Removes the thumbnail and side file of a photo of configured folder slot, and their cache
// folder when it has become empty.
void dropCacheEntries(const FileOpsContext& c, int slot, const std::string& path);

// Moves (slot > 0) or renames (slot 0) every Lumika-format file of oldSource to the name it
// takes beside newSource. A file whose new name is taken keeps its old name: the paths of
// those are returned.
std::vector<std::string> carryCompanions(FileOpsContext& c, int slot, const std::string& oldSource,
                                         const std::string& newSource);

// Tells the user which Lumika-format files kept their old names (nothing when none did).
void tellKeptCompanions(Prompter& prompter, const std::vector<std::string>& kept);

}  // namespace lumika
