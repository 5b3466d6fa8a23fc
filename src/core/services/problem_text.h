#pragma once
// The user reads every problem in Japanese. Our own reasons often end in the system's text for
// an error number ("…: No such file or directory"); these turn that text into a Japanese
// sentence and keep what it names on a line of its own.
#include <optional>
#include <string>

namespace lumika {

// The Japanese sentence for a system error number (errno).
std::string errnoReasonText(int error);

// When `reason` is, or ends in ": " followed by, the system's text for an error number: the
// path named before it (all that comes before it when it names none; empty when nothing does)
// and the Japanese sentence. nullopt otherwise.
struct ErrnoReason {
  std::string subject;
  std::string sentence;
};
std::optional<ErrnoReason> errnoReasonOf(const std::string& reason);

// A whole message text, line by line: a line that ends in a system error text becomes what it
// names followed by the Japanese sentence on the next line; every other line stays.
std::string withJapaneseErrnoReasons(const std::string& text);

// The text of an error box as the user reads it: system error texts in Japanese as above, and a
// text with no Japanese in it at all (a reason of ours or of a library, nothing more) under a
// Japanese first line that says the work could not be done.
std::string japaneseErrorText(const std::string& text);

}  // namespace lumika
