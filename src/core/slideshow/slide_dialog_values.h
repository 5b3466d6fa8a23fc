#pragma once
// The values behind the controls of the slideshow dialog: which button or list item shows a
// stored setting, what a choice stores, and the check of the custom interval.
#include <optional>
#include <string>

namespace lumika {

// The time buttons, in the order of the dialog: 1, 5, 10, 30, 60 seconds, custom.
inline constexpr int kTimeButtonCount = 6;
// The button of a stored interval: 0 is custom, 1/5/30/60 their own, anything else 10 s.
int timeButtonOfInterval(int interval);
// The interval a button stores (custom stores 0).
int intervalOfTimeButton(int button);

// The sharpness list: 最強 .. なし, strengths 4, 6, 8, 10, 12, 16, 0.
int sharpIndexOfStrength(int strength);
int strengthOfSharpIndex(int index);

// The transition buttons: 0 none, 1 star sand, 2 page wipe, 3 fade; anything else is none.
int transitionButtonOf(int transition);

// The custom interval typed in the edit: 1..99999 seconds, a whole number written without a
// point; nullopt when refused.
std::optional<int> parseCustomInterval(const std::string& text);

// The start position the dialog proposes: from the first photo when the position is the
// last index, otherwise from the cursor.
bool proposeStartFromFirst(int position, int count);

}  // namespace lumika
