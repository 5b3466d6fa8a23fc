#include "core/thumbs/name_tag.h"

#include <algorithm>
#include <utility>

#include "core/text/cp932.h"
#include "core/viewing/file_name_labels.h"

namespace lumika {

namespace {

constexpr size_t kMaxExtensionChars = 12;

}  // namespace

NameTag makeNameTag(const std::string& path, int slotLeft, int slotTop, bool wideWindow,
                    const TextWidth& nameWidth) {
  // The file name labels of the information bar already split a name this way.
  const FileNameLabels labels = SetFileNameLabels(path);
  // Names are the file system's bytes; the tag shows them as text (CP932 names decoded).
  return placeNameTag(displayText(labels.name), displayText(labels.extension), slotLeft, slotTop,
                      wideWindow ? 0 : 21, nameWidth);
}

NameTag placeNameTag(std::string name, std::string extension, int slotLeft, int slotTop,
                     int minLeft, const TextWidth& nameWidth) {
  NameTag tag;
  tag.name = std::move(name);
  tag.extension = utf8Left(extension, kMaxExtensionChars);
  const int textWidth = nameWidth(tag.name);
  tag.labelWidth = textWidth > 70 ? textWidth + 5 : 76;
  tag.labelTop = slotTop + 2;
  tag.labelLeft = std::max(slotLeft - tag.labelWidth + 78, minLeft);
  const int n = static_cast<int>(utf8Length(tag.extension));
  tag.boxLeft = 75 - 6 * n;
  tag.textX = 76 - 6 * n;
  return tag;
}

}  // namespace lumika
