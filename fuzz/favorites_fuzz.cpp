// Feeds arbitrary bytes as the three favorites files (OkiniF.dat, Okini.dat and Okini2.dat,
// split at the bytes FF FE FD, which no CP932 or UTF-8 text holds) to the mend and to the
// store's load. The mend must lose no favorite: every pair ends up in the lists or aside,
// unless it repeats an earlier pair or is empty in both files. The loaded store must be sound
// (parallel lists, unique keys, every folder of a key listed, folders in depth order with
// their parents), and loading what the load saved must give the same store without a word.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/favorites/favorites_mend.h"
#include "core/favorites/favorites_paths.h"
#include "core/favorites/favorites_store.h"
#include "core/text/text_file.h"
#include "scratch_folder.h"

namespace {

using lumika::MessageLines;

struct CountingPrompter : lumika::Prompter {
  int messages = 0;
  void ShowMessageLines(const MessageLines& lines) override {
    if (lines.empty() || lines.size() > 12) abort();
    ++messages;
  }
  int AskYesNo(const MessageLines&) override { abort(); }
  int AskChoice(const MessageLines&, const std::vector<std::string>&) override { abort(); }
};

void checkMend(const lumika::FavoritesLists& input) {
  lumika::FavoritesLists lists = input;
  const lumika::FavoritesMend mend = lumika::mendFavoritesPairs(lists);
  const auto& keys = lists.keys;
  const auto& sources = lists.sources;
  if (keys.size() != sources.size()) abort();
  std::set<std::string> unique(keys.begin(), keys.end());
  if (unique.size() != keys.size()) abort();
  for (const std::string& key : keys)
    if (lumika::favoriteNameOf(key).empty()) abort();

  // Every input pair is accounted for exactly once.
  const size_t paired = std::min(input.keys.size(), input.sources.size());
  const size_t extra = std::max(input.keys.size(), input.sources.size()) - paired;
  std::set<std::pair<std::string, std::string>> seen;
  size_t dropped = 0;
  for (size_t i = 0; i < paired; ++i) {
    const auto& k = input.keys[i];
    const auto& s = input.sources[i];
    if ((k.empty() && s.empty()) || !seen.insert({k, s}).second) ++dropped;
  }
  // A repeated key with another source is renamed, never dropped; an exact repeat may be
  // dropped. So: kept + aside pairs + dropped covers every pair.
  size_t asidePairs = mend.aside.size() - extra;
  if (mend.aside.size() < extra) abort();
  if (keys.size() + asidePairs + dropped < paired) abort();
  if (keys.size() + asidePairs > paired) abort();
  // Every source kept stands on a line of its own in the input.
  std::multiset<std::string> inputSources(input.sources.begin(), input.sources.begin() + paired);
  for (const std::string& s : sources) {
    const auto at = inputSources.find(s);
    if (at == inputSources.end()) abort();
    inputSources.erase(at);
  }
  if (mend.changed == false && (lists.keys != input.keys || lists.sources != input.sources))
    abort();
}

void checkStore(const lumika::FavoritesStore& store) {
  const auto& folders = store.folders();
  const auto& keys = store.keys();
  if (keys.size() != store.sources().size()) abort();
  std::set<std::string> folderSet(folders.begin(), folders.end());
  if (folderSet.size() != folders.size()) abort();
  for (size_t i = 0; i < folders.size(); ++i) {
    if (folders[i].empty()) abort();
    if (i > 0 && lumika::favoritesDepth(folders[i - 1]) > lumika::favoritesDepth(folders[i]))
      abort();
    const std::string parent = lumika::favoriteFolderOf(folders[i]);
    if (!parent.empty() && !folderSet.count(parent)) abort();
  }
  std::set<std::string> keySet(keys.begin(), keys.end());
  if (keySet.size() != keys.size()) abort();
  for (const std::string& key : keys) {
    if (lumika::favoriteNameOf(key).empty()) abort();
    const std::string folder = lumika::favoriteFolderOf(key);
    if (!folder.empty() && !folderSet.count(folder)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("favorites-fuzz");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[3];
  size_t begin = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? input.find("\xFF\xFE\xFD", begin) : std::string_view::npos;
    parts[i] = input.substr(begin, end == std::string_view::npos ? std::string_view::npos
                                                                 : end - begin);
    if (end == std::string_view::npos) {
      begin = input.size();
    } else {
      begin = end + 3;
    }
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path, ec))
    std::filesystem::remove_all(entry.path(), ec);
  const char* names[] = {"OkiniF.dat", "Okini.dat", "Okini2.dat"};
  lumika::FavoritesFiles files;
  std::string* paths[] = {&files.folders, &files.keys, &files.sources};
  for (int i = 0; i < 3; ++i)
    *paths[i] = scratch.write(names[i], reinterpret_cast<const uint8_t*>(parts[i].data()),
                              parts[i].size());
  files.thumbDir = (scratch.path / "Thumbnail").string();

  lumika::FavoritesLists lists;
  lists.keys = *lumika::readTextLines(files.keys);
  lists.sources = *lumika::readTextLines(files.sources);
  checkMend(lists);

  CountingPrompter prompter;
  lumika::FavoritesStore store(files, prompter);
  store.LoadFavoritesStore();
  checkStore(store);

  CountingPrompter quiet;
  lumika::FavoritesStore again(files, quiet);
  again.LoadFavoritesStore();
  if (quiet.messages != 0) abort();
  if (again.keys() != store.keys() || again.sources() != store.sources() ||
      again.folders() != store.folders())
    abort();
  return 0;
}
