/*
 * Maps stored slideshow settings to dialog controls and back through two fixed tables, falling
 * back to a default button or value for anything outside them, and checks the typed custom
 * interval.
 */
#include "core/slideshow/slide_dialog_values.h"

#include <array>
#include <cctype>

namespace lumika {

namespace {

// Index order is the button order; the trailing 0 is the custom button, so interval 0 maps to
// button 5.
constexpr std::array<int, 6> kIntervals{1, 5, 10, 30, 60, 0};
constexpr std::array<int, 7> kStrengths{4, 6, 8, 10, 12, 16, 0};

}  // namespace

int timeButtonOfInterval(int interval) {
  for (size_t i = 0; i < kIntervals.size(); ++i)
    if (kIntervals[i] == interval) return static_cast<int>(i);
  // An interval not in the table, such as 20, shows the 10-second button.
  return 2;
}

int intervalOfTimeButton(int button) {
  if (button < 0 || button >= kTimeButtonCount) return 10;
  return kIntervals[static_cast<size_t>(button)];
}

int sharpIndexOfStrength(int strength) {
  // The search stops before the final 0, so strength 0 and any unknown strength both land on index
  // 6; strength 8 gives 2.
  for (size_t i = 0; i + 1 < kStrengths.size(); ++i)
    if (kStrengths[i] == strength) return static_cast<int>(i);
  return 6;
}

int strengthOfSharpIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kStrengths.size())) return 0;
  return kStrengths[static_cast<size_t>(index)];
}

int transitionButtonOf(int transition) {
  return transition >= 1 && transition <= 3 ? transition : 0;
}

std::optional<int> parseCustomInterval(const std::string& text) {
  if (text.find('.') != std::string::npos) return std::nullopt;
  // Blanks around the number are allowed, as the integer conversion allows them.
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  size_t i = begin;
  if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
  // A lone sign, or text that is empty or only blanks, has no digits and is refused.
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Checking after every digit keeps the value small: "100000" is refused at its sixth digit.
    if (value > 99999) return std::nullopt;
  }
  if (text[begin] == '-') value = -value;
  // Zero and any negative, such as "-5", are refused here.
  if (value < 1) return std::nullopt;
  return static_cast<int>(value);
}

bool proposeStartFromFirst(int position, int count) { return position == count; }

}  // namespace lumika
