#pragma once
// The custom display size dialog without its window: the two size edits that follow each
// other while the aspect ratio is kept, the window choice, and the checks made when the user
// confirms. The window (TSizeInputForm) shows what this holds.
#include <optional>
#include <string>

#include "core/services/prompter.h"

namespace lumika {

struct AppSettings;

// Which of the four window layouts holds the custom size; the order of the radio buttons.
enum class SizeWindowChoice { kAuto, k480, k640, k800, k1024 };

// The choice the dialog opens with for a display size code.
SizeWindowChoice windowChoiceForCode(int displaySizeCode);
// The display size code the dialog writes for a choice: 4, 5, 6, 7, 9.
int displaySizeCodeFor(SizeWindowChoice choice);

// The integer value of an edit's text; 0 when the text is not a decimal integer (or does not
// fit an int).
int sizeTextValue(const std::string& text);

// The other side of the size for one side's value, keeping refA:refB; 0 for a value <= 0.
int keptSide(int refOther, int refThis, int value);

// The two edits and the "keep the aspect ratio" check. A change of one edit's text runs its
// handler, which may rewrite that edit ("0" for a text that is no number) and, with the ratio
// kept, sets the other edit, whose handler runs in turn; setting a text an edit already has
// changes nothing, which ends the chain.
class SizeInputModel {
 public:
  // The size the ratio is taken from; 0 x 0 when no photo is displayed.
  void setReference(int width, int height) {
    refWidth_ = width;
    refHeight_ = height;
  }
  int refWidth() const { return refWidth_; }
  int refHeight() const { return refHeight_; }

  bool keepRatio = true;
  // The handlers run only while this is on (off while the dialog is being opened).
  bool handlersActive = true;

  void setWidthText(const std::string& text);
  void setHeightText(const std::string& text);
  void clearWidth();   // the clear button of the width
  void clearHeight();  // the clear button of the height

  const std::string& widthText() const { return width_; }
  const std::string& heightText() const { return height_; }
  int width() const { return sizeTextValue(width_); }
  int height() const { return sizeTextValue(height_); }

 private:
  void widthChanged();
  void heightChanged();

  int refWidth_ = 0, refHeight_ = 0;
  std::string width_, height_;
};

// The check made when the dialog closes with "決定": the message that refuses the size, or
// nothing when it is accepted.
std::optional<MessageLines> customSizeRefusal(int width, int height, SizeWindowChoice choice);

// What "決定" stores: the display size code of the choice and the custom width and height.
void applyCustomSize(AppSettings& settings, int width, int height, SizeWindowChoice choice);

}  // namespace lumika
