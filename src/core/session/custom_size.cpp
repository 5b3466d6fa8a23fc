/*
 * Maps display size codes to the dialog's window choices and back, reads and links the two size
 * edits, and checks and stores a confirmed size. An edit's handler runs only when its text really
 * changes and handlersActive is on. The handler turns a non-number into "0" and, with keepRatio,
 * writes the other edit from the reference size, so the pair settles after a round or two.
 * customSizeRefusal checks the absolute range first, then the limit of the chosen window.
 */
#include "core/session/custom_size.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "core/settings/app_settings.h"

namespace lumika {

// This does not round-trip: codes 3 and 8 open as k800 and k1024, but displaySizeCodeFor writes
// those choices back as 7 and 9.
SizeWindowChoice windowChoiceForCode(int code) {
  switch (code) {
    case 3:
    case 7:
      return SizeWindowChoice::k800;
    case 5:
      return SizeWindowChoice::k480;
    case 6:
      return SizeWindowChoice::k640;
    case 8:
    case 9:
      return SizeWindowChoice::k1024;
    default:  // 1, 2, 4 and any other code
      return SizeWindowChoice::kAuto;
  }
}

int displaySizeCodeFor(SizeWindowChoice choice) {
  switch (choice) {
    case SizeWindowChoice::k480:
      return 5;
    case SizeWindowChoice::k640:
      return 6;
    case SizeWindowChoice::k800:
      return 7;
    case SizeWindowChoice::k1024:
      return 9;
    case SizeWindowChoice::kAuto:
      break;
  }
  // kAuto, and any value outside the enum, give 4.
  return 4;
}

int sizeTextValue(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes no leading '+', so it is skipped here; a lone "+" then leaves an empty range
  // and gives 0.
  if (first != last && *first == '+') ++first;  // "+5" is a number, as "-5" is
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // Empty text, trailing characters ("12px") or a value too large for an int all give 0.
  if (ec != std::errc() || end != last || first == last) return 0;
  return value;
}

int keptSide(int refOther, int refThis, int value) {
  if (value <= 0 || refThis <= 0) return 0;
  // The ratio as a fraction first, then the side, as the size has always been computed.
  const double side = std::trunc(refOther / (static_cast<double>(refThis) / value) + 0.5);
  // Clamps results too large for an int, such as a huge value with a small refThis.
  return side >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(side);
}

void SizeInputModel::setWidthText(const std::string& text) {
  if (width_ == text) return;
  width_ = text;
  if (handlersActive) widthChanged();
}

void SizeInputModel::setHeightText(const std::string& text) {
  if (height_ == text) return;
  height_ = text;
  if (handlersActive) heightChanged();
}

void SizeInputModel::widthChanged() {
  const int w = sizeTextValue(width_);
  // When the text is not already "0", this re-enters widthChanged, which sets the height itself;
  // the call below then finds the same text and changes nothing.
  if (w == 0) setWidthText("0");
  // Example with a reference of 800 x 600: width "400" sets height "300". heightChanged then
  // computes width 800/(600/300) = 400, which is the same text, so the chain ends.
  if (keepRatio) setHeightText(std::to_string(keptSide(refHeight_, refWidth_, w)));
}

void SizeInputModel::heightChanged() {
  const int h = sizeTextValue(height_);
  if (h == 0) setHeightText("0");
  if (keepRatio) setWidthText(std::to_string(keptSide(refWidth_, refHeight_, h)));
}

void SizeInputModel::clearWidth() {
  // The height is set explicitly because no handler runs when the width is already "0" or when
  // handlers are off.
  setWidthText("0");
  if (keepRatio) setHeightText("0");
}

void SizeInputModel::clearHeight() {
  setHeightText("0");
  if (keepRatio) setWidthText("0");
}

std::optional<MessageLines> customSizeRefusal(int width, int height, SizeWindowChoice choice) {
  // Absolute range: 32 to 1024 wide and 32 to 768 high, whatever the choice.
  if (width < 32 || width > 1024 || height < 32 || height > 768)
    return MessageLines{"入力されたサイズは、範囲を超えています。"};
  int limitW = 1024, limitH = 768;
  switch (choice) {
    case SizeWindowChoice::k480:
      limitW = 480, limitH = 360;
      break;
    case SizeWindowChoice::k640:
      limitW = 640, limitH = 480;
      break;
    case SizeWindowChoice::k800:
      limitW = 800, limitH = 600;
      break;
    default:
      break;
  }
  // Example: 800 x 600 passes the range but is refused for k640 (640 x 480). kAuto and k1024 keep
  // 1024 x 768, so only the first check applies to them.
  if (width > limitW || height > limitH)
    return MessageLines{"「Lumika２Windowの大きさ」が、",
                        "写真表示サイズよりも小さく指定されています。"};
  return std::nullopt;
}

void applyCustomSize(AppSettings& settings, int width, int height, SizeWindowChoice choice) {
  // The code is one of 4 to 9, so it fits in uint8_t.
  settings.displaySize = static_cast<uint8_t>(displaySizeCodeFor(choice));
  settings.customWidth = width;
  settings.customHeight = height;
}

}  // namespace lumika
