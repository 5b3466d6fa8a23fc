#pragma once
// The two-line caption of a folder path as the folder panel shows it: well-known folders
// abbreviated, the first line from the front of the path and the second from its end.
#include <functional>
#include <string>

#include "core/services/platform.h"

namespace lumika {

// Width in pixels of a UTF-8 text in the font of the caption labels.
using TextWidth = std::function<int(const std::string& utf8)>;

struct FolderCaption {
  std::string line1;  // "（未設定）" for an empty path
  std::string line2;  // " " (one blank) when the caption fits on one line
  // One line for the dialogs that show the caption in a single label.
  std::string joined() const { return line2 == " " ? line1 : line1 + line2; }
  bool operator==(const FolderCaption&) const = default;
};

// The path for display (UTF-8) with the Pictures, Documents or Desktop folder at its start
// replaced by "マイ ピクチャ", "マイ ドキュメント" or "デスクトップ" (compared without regard to
// case; the folder must be followed by the end of the path or a "/").
std::string AbbreviateFolderPath(const std::string& path, const ShellFolders& folders);

// Fits the abbreviated path into two lines of at most `lineWidth` pixels each. The second line
// holds the end of the path, with "…" in front when characters had to be left out.
FolderCaption FitFolderCaption(const std::string& path, int lineWidth, const ShellFolders& folders,
                               const TextWidth& measure);

// The line width for a caption: half of `width` when it is given, else the folder panel's
// width - 47 (the width of the main window's captions).
inline int FolderCaptionLineWidth(int width, int folderPnlWidth) {
  return width != 0 ? width / 2 : folderPnlWidth - 47;
}

}  // namespace lumika
