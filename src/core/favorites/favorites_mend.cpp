#include "core/favorites/favorites_mend.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/favorites/favorites_paths.h"

namespace lumika {

namespace {

// path and every folder above it, outermost first ("A\B\C" gives A, A\B, A\B\C).
std::vector<std::string> pathAndParents(const std::string& path) {
  std::vector<std::string> out;
  for (size_t at = path.find(kFavoritesSeparator); at != std::string::npos;
       at = path.find(kFavoritesSeparator, at + 1))
    out.push_back(path.substr(0, at));
  out.push_back(path);
  return out;
}

// "p.jpg" -> "p(n).jpg", "p" -> "p(n)".
std::string numberedName(const std::string& name, int n) {
  const std::string number = "(" + std::to_string(n) + ")";
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + number;
  return name.substr(0, dot) + number + name.substr(dot);
}

}  // namespace

void mendFavoritesFolders(FavoritesLists& lists) {
  std::vector<std::string> folders;
  folders.reserve(lists.folders.size());
  std::unordered_set<std::string> seen;
  seen.reserve(lists.folders.size() * 2);
  auto add = [&](std::string_view path) {
    if (path.empty() || seen.count(std::string(path))) return;
    for (const std::string& p : pathAndParents(std::string(path)))
      if (!p.empty() && seen.insert(p).second) folders.push_back(p);
  };
  for (const std::string& path : lists.folders) add(path);
  // Keys of one folder mostly follow each other: each folder is looked up once per run.
  std::string_view last;
  bool first = true;
  for (const std::string& key : lists.keys) {
    const size_t at = key.rfind(kFavoritesSeparator);
    const std::string_view folder =
        at == std::string::npos ? std::string_view() : std::string_view(key).substr(0, at);
    if (!first && folder == last) continue;
    first = false;
    last = folder;
    add(folder);
  }
  const bool ordered = std::is_sorted(
      folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        return favoritesDepth(a) < favoritesDepth(b);
      });
  if (!ordered)
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string& a, const std::string& b) {
                       return favoritesDepth(a) < favoritesDepth(b);
                     });
  lists.folders = std::move(folders);
}

namespace {

// True when the pairs need no mending: equal lengths, every key has a name, no key twice.
// Checked without copying a string, as a sound store of many thousand favorites is the rule.
bool pairsAreSound(const FavoritesLists& lists) {
  if (lists.keys.size() != lists.sources.size()) return false;
  std::vector<std::string_view> keys;
  keys.reserve(lists.keys.size());
  for (const std::string& key : lists.keys) {
    if (key.empty() || key.back() == kFavoritesSeparator) return false;
    keys.emplace_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

}  // namespace

FavoritesMend mendFavoritesPairs(FavoritesLists& lists) {
  FavoritesMend mend;
  if (pairsAreSound(lists)) return mend;
  auto& keys = lists.keys;
  auto& sources = lists.sources;
  const size_t paired = std::min(keys.size(), sources.size());
  for (size_t i = paired; i < keys.size(); ++i) mend.aside.push_back("Okini.dat: " + keys[i]);
  for (size_t i = paired; i < sources.size(); ++i)
    mend.aside.push_back("Okini2.dat: " + sources[i]);
  mend.changed = keys.size() != sources.size();

  std::vector<std::string> outKeys, outSources;
  outKeys.reserve(paired);
  outSources.reserve(paired);
  std::unordered_map<std::string, size_t> index;  // key -> its line in outKeys
  index.reserve(paired);
  std::unordered_set<std::string> taken;          // keys given out, renamed ones included
  taken.reserve(paired);
  for (size_t i = 0; i < paired; ++i) {
    std::string key = std::move(keys[i]);
    std::string source = std::move(sources[i]);
    if (key.empty() && source.empty()) {  // an empty line in both files
      mend.changed = true;
      continue;
    }
    if (favoriteNameOf(key).empty()) {  // no name to list it under
      mend.aside.push_back("Okini.dat: " + key + "\tOkini2.dat: " + source);
      mend.changed = true;
      continue;
    }
    if (taken.count(key)) {
      const auto same = index.find(key);
      if (same != index.end() && outSources[same->second] == source) {
        mend.changed = true;  // the very same favorite twice
        continue;
      }
      const std::string folder = favoriteFolderOf(key), name = favoriteNameOf(key);
      std::string free;
      for (int n = 2; free.empty() || taken.count(free); ++n)
        free = joinFavoritesPath(folder, numberedName(name, n));
      mend.renamed.push_back(key + " -> " + free);
      mend.changed = true;
      key = free;
    }
    taken.insert(key);
    index.emplace(key, outKeys.size());
    outKeys.push_back(std::move(key));
    outSources.push_back(std::move(source));
  }
  keys = std::move(outKeys);
  sources = std::move(outSources);
  return mend;
}

}  // namespace lumika
