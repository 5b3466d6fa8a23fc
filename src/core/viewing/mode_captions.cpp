/*
 * Maps the quality mode, effect and sharpness codes to caption texts, the quality letter with its
 * position, and the caption colour, and gathers them into one ModeCaptions for the window.
 */
#include "core/viewing/mode_captions.h"

namespace lumika {

// Only mode 0 counts as high quality; every other value takes the fast caption, as in
// qualityLetter and modeCaptionColour.
std::string qualityCaption(int qualityMode) { return qualityMode == 0 ? "【高画質】" : "【高速】"; }

LetterCaption qualityLetter(int qualityMode) {
  return qualityMode == 0 ? LetterCaption{"Q", 129} : LetterCaption{"S", 130};
}

std::string effectCaption(int effect) {
  switch (effect) {
    case 1:
      return "クローム";
    case 2:
      return "セピア";
    case 3:
      return " 白黒";
    default:
      return "ノーマル";
  }
}

// Only levels 4, 6, 8, 10, 12 and 16 have their own caption; any other level, 0 included, takes
// the default.
std::string sharpnessCaption(int level) {
  switch (level) {
    case 4:
      return "かなり強";
    case 6:
      return "だいぶ強";
    case 8:
      return " 強め";
    case 10:
      return "やや強め";
    case 12:
      return " 普通";
    case 16:
      return " 弱め";
    default:
      return " なし";
  }
}

Rgb modeCaptionColour(int qualityMode) {
  return qualityMode == 0 ? Rgb{255, 255, 255} : Rgb{128, 128, 128};
}

// Each field comes from its own helper, so the combined captions match the single ones for the
// same codes.
ModeCaptions modeCaptions(bool singleLetterLayout, int qualityMode, int effect, int sharpness) {
  ModeCaptions c;
  c.singleLetter = singleLetterLayout;
  c.letter = qualityLetter(qualityMode);
  c.quality = qualityCaption(qualityMode);
  c.effect = effectCaption(effect);
  c.sharpness = sharpnessCaption(sharpness);
  c.colour = modeCaptionColour(qualityMode);
  return c;
}

}  // namespace lumika
