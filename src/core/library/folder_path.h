#pragma once
// Path text shared by every layer above the library: file system bytes with "/" separators.
// None of these look at the disk.
#include <string>
#include <vector>

namespace lumika {
namespace folder_path {

// The folder of a path ("/" for a top-level entry, "" for a bare name).
std::string parent(const std::string& path);
// Everything after the last "/" (the whole path when it has none).
std::string leaf(const std::string& path);
// A folder without its trailing "/" ("/" itself stays).
std::string withoutTrailingSlash(std::string path);
// True when folder is root or lies below it, ignoring case; the match ends at a "/".
bool isUnder(const std::string& folder, const std::string& root);
// The components of folder below root ("" parts never appear).
std::vector<std::string> componentsBelow(const std::string& folder, const std::string& root);
// A path given relative to `base` (a photo named on the command line in a terminal) as a full
// path: "." and ".." parts resolved by their text, links left as they are. A full or empty path
// stays as it is.
std::string absoluteFrom(const std::string& path, const std::string& base);
// ASCII letters compared without case, every other byte exactly.
bool equalIgnoringCase(const std::string& a, const std::string& b);

}  // namespace folder_path
}  // namespace lumika
