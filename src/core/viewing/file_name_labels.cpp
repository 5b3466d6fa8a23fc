#include "core/viewing/file_name_labels.h"

#include "core/library/lmk_path.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

std::string leafOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." never appears as the second byte of a CP932 character, so a byte search is safe.
size_t extensionDot(const std::string& name) { return name.rfind('.'); }

std::string withoutExtension(const std::string& name) {
  const size_t dot = extensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The last "_" of a name that starts a character: in a CP932 name the second byte of a
// character may be 0x5F.
size_t lastUnderscore(const std::string& name) {
  if (isValidUtf8(name)) return name.rfind('_');
  size_t found = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '_') found = i;
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ++i;
  }
  return found;
}

}  // namespace

FileNameLabels SetFileNameLabels(const std::string& path) {
  const std::string leaf = leafOf(path);
  FileNameLabels labels;
  labels.hint = displayText(leaf);
  const std::string base = withoutExtension(leaf);
  const size_t underscore =
      lowerExtension(path) == ".lmk" ? lastUnderscore(base) : std::string::npos;
  if (underscore == std::string::npos) {
    labels.name = displayText(base);
    const size_t dot = extensionDot(leaf);
    if (dot != std::string::npos) labels.extension = displayText(leaf.substr(dot));
    return labels;
  }
  labels.name = displayText(withoutExtension(leafOf(lmkSourcePath(path))));
  labels.extension = displayText(base.substr(underscore + 1) + ".lmk");
  return labels;
}

}  // namespace lumika
