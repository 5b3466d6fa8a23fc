#pragma once
// The texts of the quality panel: quality mode, colour effect and sharpness, and the one-letter
// quality mark of the smallest-but-one layout.
#include <string>

namespace lumika {

inline const char* QualityCaption(bool highQuality) {
  return highQuality ? "【高画質】" : "【高速】";
}

struct QualityLetter {
  const char* text;
  int left;  // inside the histogram title
};
inline QualityLetter QualityLetterCaption(bool highQuality) {
  return highQuality ? QualityLetter{"Q", 129} : QualityLetter{"S", 130};
}

inline const char* EffectCaption(int effect) {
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

inline const char* SharpnessCaption(int level) {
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

}  // namespace lumika
