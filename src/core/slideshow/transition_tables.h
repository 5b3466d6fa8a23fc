#pragma once
// The option tables of the transitions: the dialog's list indexes turned into counts and
// widths, with the rules for values that are not in a list.

namespace lumika {

// Star sand: how many refreshes bring the whole photo in (index 0 fastest .. 4 finest).
int StarSandRefreshCount(int speedIndex);
// Page wipe: the width of one strip in pixels.
int WipeStripWidth(int speedIndex);
// Fade: the number of steps S of a fade; each step moves the brightness by 256 / S.
int FadeStepCount(int speedIndex);

enum class WipeDirection { FromLeft, FromRight, FromTop, FromBottom };
WipeDirection WipeDirectionOf(int index);

enum class FadeMode { OutAndIn, OutThenIn, InOnly, OutOnly };
FadeMode FadeModeOf(int index);

// A half-open range of columns or rows.
struct Span {
  int begin = 0, end = 0;
  bool operator==(const Span&) const = default;
};

// The page wipe runs this many steps over `extent` columns (or rows) with strips `width` wide.
int WipeStepCount(int extent, int width);
// The strip copied by step k (from 0); for the right and bottom edges counted from the far end.
// The last step repeats the outermost strip.
Span WipeStrip(WipeDirection direction, int extent, int width, int k);

}  // namespace lumika
