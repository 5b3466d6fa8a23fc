/*
 * Builds the texts of the two file name labels and their shared hint from a path. A plain file
 * splits at the last dot: "IMG_1.jpg" gives "IMG_1" and ".jpg", with the hint "IMG_1.jpg". An
 * ".lmk" file whose base name holds "_" takes its name from lmkSourcePath instead.
 */
#include "core/viewing/file_name_labels.h"

#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

// "." never appears as the second byte of a CP932 character, so a byte search is safe.
size_t extensionDot(const std::string& name) { return name.rfind('.'); }

std::string withoutExtension(const std::string& name) {
  const size_t dot = extensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

FileNameLabels SetFileNameLabels(const std::string& path) {
  const std::string leaf = folder_path::leaf(path);
  FileNameLabels labels;
  labels.hint = displayText(leaf);
  const std::string base = withoutExtension(leaf);
  // The "_" search runs only for ".lmk" paths. Its text after the last "_" becomes the extension
  // label: "x_jpg-002.lmk" gives "jpg-002.lmk".
  const size_t underscore =
      lowerExtension(path) == ".lmk" ? lastNameChar(base, '_') : std::string::npos;
  if (underscore == std::string::npos) {
    labels.name = displayText(base);
    const size_t dot = extensionDot(leaf);
    if (dot != std::string::npos) labels.extension = displayText(leaf.substr(dot));
    return labels;
  }
  labels.name = displayText(withoutExtension(folder_path::leaf(lmkSourcePath(path))));
  labels.extension = displayText(base.substr(underscore + 1) + ".lmk");
  return labels;
}

}  // namespace lumika
