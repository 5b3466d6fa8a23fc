#pragma once
// The commands that change the displayed photo's file: to the trash ("この写真をごみ箱へ移動
// ［Del］"), a new name ("この写真のファイル名を変更 ［Ｆ2］") and a move by dragging the big view
// or a strip thumbnail onto a folder of the tree. Every question and refusal goes through the
// prompter; the photo's Lumika-format files and cache entries go with it.
#include <string>

#include "core/files/file_ops_context.h"

namespace lumika {

// The nine characters a file name cannot hold, in the order the refusal lists them.
inline constexpr const char* kForbiddenNameChars = "\\/:*?\"<>|";
// "ファイル名に「\/:*?"<>|」の文字は使用できません。"
std::string forbiddenNameCharsLine();
bool hasForbiddenNameChar(const std::string& name);

// The new path a rename gives: a name without "." takes the old extension.
std::string renamedPath(const std::string& oldPath, const std::string& newName);
// True when changing oldExt to newExt (dots included) must be confirmed: their first four
// characters differ without regard to case, and it is not a change within .jpg/.jpe/.jpeg.
bool extensionChangeAsked(const std::string& oldExt, const std::string& newExt);

// Each returns true when a file changed.
bool deleteShownPhoto(FileOpsContext& c);
bool renameShownPhoto(FileOpsContext& c);

// Moves a photo to targetFolder (a folder of the tree of the active configured folder):
// fromView for the displayed photo dragged from the big view, else path is the dragged strip
// thumbnail's entry.
bool movePhotoToFolder(FileOpsContext& c, const std::string& path, const std::string& targetFolder,
                       bool fromView);

}  // namespace lumika
