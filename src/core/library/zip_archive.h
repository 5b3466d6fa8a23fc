#pragma once
// ZIP archives through libzip: check, list members, extract one member into a folder.
// Member paths are UTF-8 with "/" separators; names stored without the UTF-8 flag come from
// Japanese Windows and are decoded from CP932.
#include <cstdint>
#include <string>
#include <vector>

namespace lumika {

// Members declared larger than this (uncompressed) are not extracted: far beyond any photo.
inline constexpr uint64_t kMaxMemberSize = uint64_t{1} << 30;
// Nor are members that would expand more than this many times their compressed size, as a
// member of nothing but zeros does (deflate reaches about 1030:1 at most).
inline constexpr uint64_t kMaxExpansion = 1000;

// True when the file is a regular file holding a consistent ZIP archive.
bool checkArchive(const std::string& file);

// The member paths in archive order (folders end with "/"); empty when the archive cannot
// be read.
std::vector<std::string> listMembers(const std::string& file);

struct ExtractResult {
  std::string path;   // the extracted file
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Writes the member below destFolder (an existing folder) with its inner folders. A member
// whose path is empty, absolute, holds a backslash or a ".." component is refused, and so is
// one whose declared size is above maxSize or more than kMaxExpansion times its compressed
// size. The extraction stops at the declared size: a member whose data goes on beyond it is
// an error. Nothing is ever written outside destFolder, and a failed extraction leaves no
// file behind.
ExtractResult extractMember(const std::string& file, const std::string& memberPath,
                            const std::string& destFolder, uint64_t maxSize = kMaxMemberSize);

// The rule that decides which member paths may be extracted.
bool isSafeMemberPath(const std::string& memberPath);

}  // namespace lumika
