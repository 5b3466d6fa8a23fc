#pragma once
// Line files of the program's data folder: CP932 text, lines ended by CR LF.
// A file that starts with the UTF-8 byte-order mark is UTF-8; the program writes one
// only when some line has no CP932 form, so that such a value survives a save and a load.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumika {

// Reads the lines of a text file as UTF-8 strings. Accepts CR LF, LF or CR line ends;
// a last line without an end counts. A line that is not valid CP932 keeps its bytes.
// Files larger than maxBytes are refused. nullopt (with the reason in *error) when the
// file cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& file,
                                                      std::string* error = nullptr,
                                                      size_t maxBytes = 16u << 20);

// Encodes the lines as the file bytes: CP932 with CR LF after every line, or, when some
// line has no CP932 form, UTF-8 with the byte-order mark.
std::string encodeTextLines(const std::vector<std::string>& lines);

// Replaces the file with the given bytes atomically: a temporary file in the same folder,
// flushed, then renamed over the old one. On failure the old file is untouched.
bool writeFileAtomic(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error = nullptr);

inline bool writeTextLinesAtomic(const std::filesystem::path& file,
                                 const std::vector<std::string>& lines,
                                 std::string* error = nullptr) {
  return writeFileAtomic(file, encodeTextLines(lines), error);
}

}  // namespace lumika
