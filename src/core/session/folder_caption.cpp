/*
 * Turns a folder path into a two-line caption that fits a pixel width. Known shell folders are
 * replaced by a caption, the text goes through displayText, and the result is split into code
 * points. The first line takes as many leading characters as fit. The second line keeps the tail,
 * led by "…" when it had to be cut.
 */
#include "core/session/folder_caption.h"

#include <string_view>
#include <vector>

#include "core/library/folder_path.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

// The code points of a valid UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three, else
    // four.
    size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut short at the end is taken as it is, so substr never runs past the text.
    if (i + n > utf8.size()) n = utf8.size() - i;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

std::string AbbreviateFolderPath(const std::string& path, const ShellFolders& folders) {
  struct Known {
    const std::string& folder;
    const char* caption;
  };
  // Checked in this order and the first match wins; if the pictures folder lies under documents,
  // the pictures caption is used.
  for (const Known& k :
       {Known{folders.pictures, "マイ ピクチャ"}, Known{folders.documents, "マイ ドキュメント"},
        Known{folders.desktop, "デスクトップ"}}) {
    if (!folder_path::isUnder(path, k.folder)) continue;
    // The stored folder may end with its own "/".
    const size_t cut = folder_path::withoutTrailingSlash(k.folder).size();
    // Example: pictures "/home/u/Pictures/" and path "/home/u/Pictures/trip": cut is 16, giving
    // "マイ ピクチャ/trip".
    return k.caption + displayText(std::string_view(path).substr(cut));
  }
  return displayText(path);
}

FolderCaption FitFolderCaption(const std::string& path, int lineWidth, const ShellFolders& folders,
                               const TextWidth& measure) {
  const std::vector<std::string> chars = characters(AbbreviateFolderPath(path, folders));
  FolderCaption caption;
  size_t front = 0;
  while (front < chars.size() && measure(caption.line1 + chars[front]) <= lineWidth)
    caption.line1 += chars[front++];
  if (front < chars.size()) {
    // Builds line2 backward from the end and never takes characters already on line1.
    for (size_t i = chars.size(); i > front; --i) {
      const std::string& c = chars[i - 1];
      // Line2 keeps an 8-pixel margin. When the next character would not fit with the "…", the
      // ellipsis goes in front and the loop stops; if the whole tail fits, no ellipsis is added.
      if (measure("…" + c + caption.line2) > lineWidth - 8) {
        caption.line2 = "…" + caption.line2;
        break;
      }
      caption.line2 = c + caption.line2;
    }
  }
  // Empty when the path is empty or its first character is wider than the line.
  if (caption.line1.empty()) caption.line1 = "（未設定）";
  // A space keeps the second line from being empty.
  if (caption.line2.empty()) caption.line2 = " ";
  return caption;
}

}  // namespace lumika
