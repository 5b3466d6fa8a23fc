#pragma once
// The captions of the quality panel: quality mode, colour effect and sharpness, or, in the
// 640 layout, the single letter at the right end of the histogram title.
#include <string>

#include "core/viewing/bitmap.h"

namespace lumika {

// "【高画質】" for high quality (0), "【高速】" for fast (any other).
std::string qualityCaption(int qualityMode);

struct LetterCaption {
  std::string text;  // "Q" or "S"
  int left;          // the label's left inside the histogram title
};
LetterCaption qualityLetter(int qualityMode);

// The effect and sharpness captions; their leading blanks line the short ones up.
std::string effectCaption(int effect);
std::string sharpnessCaption(int level);

// The colour of the effect and sharpness captions: white when they apply (high quality),
// grey in fast mode.
Rgb modeCaptionColour(int qualityMode);

// Everything UpdateModeCaptions puts on the window.
struct ModeCaptions {
  bool singleLetter = false;  // the 640 layout
  LetterCaption letter;       // used when singleLetter
  std::string quality, effect, sharpness;
  Rgb colour;
};
ModeCaptions modeCaptions(bool singleLetterLayout, int qualityMode, int effect, int sharpness);

}  // namespace lumika
