/*
 * String helpers for '/'-separated paths: parent, leaf, trailing-slash removal, text-only
 * resolution of relative paths, and tests of whether a folder lies below a root. None of them
 * touch the disk, and case is ignored for ASCII letters only.
 */
#include "core/library/folder_path.h"

#include "core/library/photo_extensions.h"

namespace lumika {
namespace folder_path {

std::string parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "name" gives "", "/a" gives "/", "/a/b" gives "/a", and "/a/" gives "/a".
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string leaf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string absoluteFrom(const std::string& path, const std::string& base) {
  if (path.empty() || path.front() == '/' || base.empty()) return path;
  // Both texts feed one stack of parts, base first, so a ".." in path can pop base's parts. With
  // base "/home/u" and path "../x/./y" the result is "/home/x/y"; surplus ".." parts stop at "/".
  std::vector<std::string> parts;
  for (const std::string& text : {base, path}) {
    for (size_t start = 0; start <= text.size();) {
      size_t slash = text.find('/', start);
      if (slash == std::string::npos) slash = text.size();
      const std::string part = text.substr(start, slash - start);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = slash + 1;
    }
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  return full.empty() ? "/" : full;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && asciiLower(a) == asciiLower(b);
}

bool isUnder(const std::string& folder, const std::string& rootIn) {
  const std::string root = withoutTrailingSlash(rootIn);
  if (root.empty() || folder.size() < root.size()) return false;
  if (!equalIgnoringCase(folder.substr(0, root.size()), root)) return false;
  // The character after the match must be '/', so "/photos2" is not under "/photos". A root of "/"
  // holds every path starting with '/'.
  return folder.size() == root.size() || root == "/" || folder[root.size()] == '/';
}

std::vector<std::string> componentsBelow(const std::string& folder, const std::string& root) {
  std::vector<std::string> parts;
  if (!isUnder(folder, root)) return parts;
  // The parts keep folder's own case. Empty pieces from leading or doubled slashes are dropped:
  // root "/p" and folder "/p/a//b" give {a, b}.
  const std::string rest = folder.substr(withoutTrailingSlash(root).size());
  size_t start = 0;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
    if (slash > start) parts.push_back(rest.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace folder_path
}  // namespace lumika
