#pragma once
// The option tables of the transitions: the dialog's list indexes turned into counts and
// widths, with the rules for values that are not in a list.

namespace lumika {

// The row of each list that a stored index stands for: its own row when it is in the list,
// otherwise the standard row (speeds: star sand and fade the middle one, page wipe the second
// finest; an unknown direction is from the left, an unknown fade mode is "out then in").
int StarSandSpeedRow(int index);
int WipeSpeedRow(int index);
int FadeSpeedRow(int index);
int WipeDirectionRow(int index);
int FadeModeRow(int index);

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
