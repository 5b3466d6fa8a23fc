/*
 * Finds the Lumika-format files beside a source photo by listing its folder once into a map from
 * lower-case names to names on disk, then probing that map for the unnumbered name and the
 * numbered names in order. The folder is read before any probe, so the up to a thousand lookups
 * need no further disk access.
 */
#include "core/library/lmk_files.h"

#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"

namespace lumika {

namespace {

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::vector<std::string> FindLmkFiles(const std::string& path) {
  const std::string source = lmkSourcePath(path);
  const std::string folder = folder_path::parent(source);
  const std::string name = folder_path::leaf(source);
  const std::string ext = lowerExtension(name);
  const std::string base = name.substr(0, name.size() - ext.size());
  // For photo.JPG the stem is photo_jpg; a name without an extension gives photo_.
  const std::string stem = lowerAscii(base + "_" + (ext.empty() ? ext : ext.substr(1)));

  // One look at the folder: the names in lower case, each with its name on disk.
  std::unordered_map<std::string, std::string> lmkNames;
  std::error_code ec;
  const std::filesystem::path dir = folder.empty() ? std::string(".") : folder;
  // An error while listing ends the loop, keeping only the names seen so far.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    if (lowerExtension(leaf) != ".lmk" || !it->is_regular_file(ec)) continue;
    lmkNames.emplace(lowerAscii(leaf), leaf);
  }

  std::vector<std::string> found;
  const auto take = [&](const std::string& lowerName) {
    const auto it = lmkNames.find(lowerName);
    if (it == lmkNames.end()) return false;
    found.push_back(folder.empty() ? it->second
                    : folder == "/"  ? "/" + it->second
                                     : folder + "/" + it->second);
    return true;
  };
  take(stem + ".lmk");
  for (int n = 1; n <= 999; ++n) {
    char suffix[8];
    // n stays at most 999, so the suffix is always four characters, such as -007.
    std::snprintf(suffix, sizeof suffix, "-%03d", n);
    // Past 018 the search goes on only when 019 is there.
    if (!take(stem + suffix + ".lmk") && n == 19) break;
  }
  return found;
}

}  // namespace lumika
