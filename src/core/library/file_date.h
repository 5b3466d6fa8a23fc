#pragma once
// Date keys of files: YYYYMMDDhhmmss of the last-write time in local time.
#include <ctime>
#include <string>

namespace lumika {

inline constexpr const char* kNoFileDate = "00000000000000";

// The key of the file's last-write time; kNoFileDate when the time cannot be read
// (a missing file, an archive member).
std::string fileDateKey(const std::string& path);

// The key of a time already read (the scan has the file's stat at hand).
std::string fileDateKey(time_t mtime);

}  // namespace lumika
