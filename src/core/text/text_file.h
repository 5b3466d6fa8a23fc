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
// Files larger than maxBytes are refused, and so is anything but a plain file (a fifo,
// device or folder in the file's place), at once, without waiting. nullopt (with the reason in
// *error) when the file cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& file,
                                                      std::string* error = nullptr,
                                                      size_t maxBytes = 16u << 20);

// Encodes the lines as the file bytes: CP932 with CR LF after every line, or, when some
// line does not fit CP932 (see utf8ToCp932), the whole file as UTF-8 with the byte-order
// mark. A line is written up to its first line break ("\r" or "\n"); the rest is dropped,
// so a value can never shift the lines after it.
std::string encodeTextLines(const std::vector<std::string>& lines);

// The file a write of `file` replaces: the file itself or, through symbolic links, the file
// they lead to (so a link stays a link). nullopt for a loop of links.
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& file);

// Replaces the file with the given bytes atomically: a temporary file in the same folder,
// named file + ".tmp-XXXXXX", flushed, then renamed over the old one. On failure the old
// file is untouched. A symbolic link is followed: the file it leads to is replaced and the
// link stays.
bool writeFileAtomic(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error = nullptr);

// Removes the temporaries that saves of this file left behind when the program was killed
// in the middle (file + ".tmp-XXXXXX", beside the file and beside the file its link leads
// to), leaving those of the last minute, which may belong to a save under way. Returns how
// many were removed.
int removeStaleSaveFiles(const std::filesystem::path& file);

inline bool writeTextLinesAtomic(const std::filesystem::path& file,
                                 const std::vector<std::string>& lines,
                                 std::string* error = nullptr) {
  return writeFileAtomic(file, encodeTextLines(lines), error);
}

}  // namespace lumika
