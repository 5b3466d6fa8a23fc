#pragma once
// Conversions between the Japanese Windows code page (CP932) and UTF-8.
// Strings in memory are UTF-8; data files on disk are CP932.
#include <optional>
#include <string>
#include <string_view>

namespace lumika {

bool isValidUtf8(std::string_view bytes);

// CP932 bytes to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932; nullopt when some character has no CP932 form (or the input is not UTF-8).
// A text fits only when the bytes decode to the same text again: characters that CP932
// writes as another one (〜 as ～) do not fit.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// A file system name shown to the user: UTF-8 as it stands, else decoded as CP932
// (names copied from old Japanese disks), else with U+FFFD for the undecodable bytes.
std::string displayText(std::string_view fsBytes);

// Number of characters (code points) of a UTF-8 string, and the first `count` of them.
size_t utf8Length(std::string_view utf8);
std::string utf8Left(std::string_view utf8, size_t count);

}  // namespace lumika
