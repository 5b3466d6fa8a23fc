#include "core/favorites/favorites_mend.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/favorites/favorites_paths.h"
#include "core/library/folder_path.h"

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

void mendFavoritesFolders(FavoritesLists& lists, FavoritesMend& mend) {
  std::erase_if(lists.folders, [&](const std::string& path) {
    if (path.size() <= kMaxStoreLineBytes) return false;
    mend.aside.push_back("OkiniF.dat: " + path);
    ++mend.tooLong;
    mend.changed = mend.foldersChanged = true;
    return true;
  });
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

// True when the pairs need no mending: equal lengths, every key has a name, no key twice, no
// line too long. Checked without copying a string, as a sound store of many thousand
// favorites is the rule.
bool pairsAreSound(const FavoritesLists& lists) {
  if (lists.keys.size() != lists.sources.size()) return false;
  std::vector<std::string_view> keys;
  keys.reserve(lists.keys.size());
  for (const std::string& key : lists.keys) {
    if (key.empty() || key.back() == kFavoritesSeparator || key.size() > kMaxStoreLineBytes)
      return false;
    keys.emplace_back(key);
  }
  for (const std::string& source : lists.sources)
    if (source.size() > kMaxStoreLineBytes) return false;
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// What a favorite name and a photo file name are compared by: ASCII case ignored, and a
// number the mend gave a repeated name ("p(2).jpg") left out.
std::string comparableName(std::string name) {
  const size_t dot = name.rfind('.');
  const size_t end = dot == std::string::npos || dot == 0 ? name.size() : dot;
  if (end >= 3 && name[end - 1] == ')') {
    size_t open = end - 1;
    while (open > 0 && name[open - 1] >= '0' && name[open - 1] <= '9') --open;
    if (open > 0 && open < end - 1 && name[open - 1] == '(') name.erase(open - 1, end - open + 1);
  }
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// Lining up beyond this many cells (a few tens of megabytes) is not tried: only the lines up
// to the first name that disagrees are paired then.
constexpr size_t kMaxAlignCells = size_t{8} << 20;

// For lists of unequal length: the index of the longer list's line that line i of the shorter
// list certainly belongs with, or npos. The longer list's extra lines may lie anywhere; a
// lining-up scores one for every pair whose names agree. Line i is certain when all the
// best-scoring lining-ups pair it with the same line.
std::vector<size_t> certainPairs(const std::vector<uint32_t>& shorter,
                                 const std::vector<uint32_t>& longer) {
  constexpr size_t npos = std::string::npos;
  const size_t n = shorter.size(), d = longer.size() - shorter.size();
  std::vector<size_t> pair(n, npos);
  auto agree = [&](size_t i, size_t s) { return shorter[i] == longer[i + s] ? 1 : 0; };
  if ((n + 1) * (d + 1) > kMaxAlignCells) {
    for (size_t i = 0; i < n && agree(i, 0); ++i) pair[i] = i;
    return pair;
  }
  // best[i][s]: the best score with i lines of the shorter list paired and s extra lines of
  // the longer one passed over.
  const size_t w = d + 1;
  std::vector<int32_t> best((n + 1) * w, 0);
  for (size_t i = 1; i <= n; ++i)
    for (size_t s = 0; s <= d; ++s) {
      int32_t v = best[(i - 1) * w + s] + agree(i - 1, s);
      if (s > 0) v = std::max(v, best[i * w + s - 1]);
      best[i * w + s] = v;
    }
  const int32_t top = best[n * w + d];
  // rest[s]: the best score from (i + 1, s) to the end, one row at a time from the end.
  std::vector<int32_t> rest(w, 0), row(w, 0);
  for (size_t i = n; i-- > 0;) {
    size_t found = npos;
    int ways = 0;
    for (size_t s = 0; s <= d; ++s)
      if (best[i * w + s] + agree(i, s) + rest[s] == top) {
        found = i + s;
        ++ways;
      }
    if (ways == 1) pair[i] = found;
    for (size_t s = d + 1; s-- > 0;) {
      int32_t v = agree(i, s) + rest[s];
      if (s < d) v = std::max(v, row[s + 1]);
      row[s] = v;
    }
    std::swap(rest, row);
  }
  return pair;
}

// Lines up keys and sources of unequal length, keeping the certain pairs in order and setting
// the other lines aside.
void alignUnequalLists(FavoritesLists& lists, FavoritesMend& mend) {
  // Empty lines hold nothing to pair (a stray line end in one file is the usual cause).
  mend.changed = true;
  std::erase(lists.keys, std::string());
  std::erase(lists.sources, std::string());
  if (lists.keys.size() == lists.sources.size()) return;
  std::unordered_map<std::string, uint32_t> ids;
  auto idOf = [&](std::string name) {
    return ids.emplace(comparableName(std::move(name)), static_cast<uint32_t>(ids.size()))
        .first->second;
  };
  std::vector<uint32_t> keyIds, sourceIds;
  keyIds.reserve(lists.keys.size());
  for (const std::string& key : lists.keys) keyIds.push_back(idOf(favoriteNameOf(key)));
  sourceIds.reserve(lists.sources.size());
  for (const std::string& source : lists.sources)
    sourceIds.push_back(idOf(folder_path::leaf(source)));

  const bool keysShorter = keyIds.size() < sourceIds.size();
  const std::vector<size_t> pair =
      keysShorter ? certainPairs(keyIds, sourceIds) : certainPairs(sourceIds, keyIds);
  std::vector<bool> keyKept(lists.keys.size()), sourceKept(lists.sources.size());
  std::vector<std::string> keys, sources;
  for (size_t i = 0; i < pair.size(); ++i) {
    if (pair[i] == std::string::npos) continue;
    const size_t k = keysShorter ? i : pair[i], s = keysShorter ? pair[i] : i;
    keyKept[k] = sourceKept[s] = true;
    keys.push_back(std::move(lists.keys[k]));
    sources.push_back(std::move(lists.sources[s]));
  }
  for (size_t k = 0; k < keyKept.size(); ++k)
    if (!keyKept[k]) mend.aside.push_back("Okini.dat: " + lists.keys[k]);
  for (size_t s = 0; s < sourceKept.size(); ++s)
    if (!sourceKept[s]) mend.aside.push_back("Okini2.dat: " + lists.sources[s]);
  lists.keys = std::move(keys);
  lists.sources = std::move(sources);
}

}  // namespace

FavoritesMend mendFavoritesPairs(FavoritesLists& lists) {
  FavoritesMend mend;
  if (pairsAreSound(lists)) return mend;
  if (lists.keys.size() != lists.sources.size()) alignUnequalLists(lists, mend);
  auto& keys = lists.keys;
  auto& sources = lists.sources;
  const size_t paired = keys.size();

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
    const bool tooLong = key.size() > kMaxStoreLineBytes || source.size() > kMaxStoreLineBytes;
    if (favoriteNameOf(key).empty() || tooLong) {  // no name to list it under, or no path
      mend.aside.push_back("Okini.dat: " + key + "\tOkini2.dat: " + source);
      mend.tooLong += tooLong ? 1 : 0;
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
