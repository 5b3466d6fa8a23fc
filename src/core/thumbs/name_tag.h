#pragma once
// The name tag that pointing at a thumbnail shows: a light-yellow label with the photo's name
// over the slot's top, and a box with its extension in the slot's bottom right corner.
#include <functional>
#include <string>

namespace lumika {

// Width in pixels of a text in the label's font.
using TextWidth = std::function<int(const std::string& utf8)>;

struct NameTag {
  std::string name;       // the source photo's name without folder and extension
  std::string extension;  // ".jpg" as written, "jpg-002.lmk" for a Lumika-format file
  // The label, in the coordinates of the panel that holds the slot.
  int labelLeft = 0, labelTop = 0, labelWidth = 0;
  static constexpr int kLabelHeight = 15;
  // The extension box inside the slot image: x from boxLeft up to (not including) 77, y from
  // 44 up to 57; the text starts at (textX, 45).
  int boxLeft = 0;
  int textX = 0;
  static constexpr int kBoxRight = 77;
  static constexpr int kBoxTop = 44;
  static constexpr int kBoxBottom = 57;
  static constexpr int kTextY = 45;
};

// The band of the slot image that the extension box covers (saved and put back).
inline constexpr int kNameBandTop = 44;
inline constexpr int kNameBandBottom = 57;

// The tag of the entry `path` (folder and name) shown in a slot at (slotLeft, slotTop). On the
// main strip the label never starts left of x = 21 (the top and left buttons); in the wide
// window it never starts left of 0.
NameTag makeNameTag(const std::string& path, int slotLeft, int slotTop, bool wideWindow,
                    const TextWidth& nameWidth);

// The tag of given texts (the extension at most 12 characters) over a slot at (slotLeft,
// slotTop): the label is as wide as the name needs (at least 76) and never starts left of
// minLeft.
NameTag placeNameTag(std::string name, std::string extension, int slotLeft, int slotTop,
                     int minLeft, const TextWidth& nameWidth);

}  // namespace lumika
