#pragma once
// A favorites store over a data folder of the test, filled from given lines.
#include <string>
#include <vector>

#include "core/favorites/favorites_store.h"
#include "core/text/text_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika::test {

struct FavoritesStoreRig {
  TempDir data;
  ScriptedPrompter prompter;
  FavoritesStore store{
      FavoritesFiles{(data.path() / "OkiniF.dat").string(), (data.path() / "Okini.dat").string(),
                     (data.path() / "Okini2.dat").string(), (data.path() / "Thumbnail").string()},
      prompter};

  // Writes the three files and reads them into the store.
  void fill(const std::vector<std::string>& folders, const std::vector<std::string>& keys = {},
            const std::vector<std::string>& sources = {}) {
    writeTextLinesAtomic(store.files().folders, folders);
    writeTextLinesAtomic(store.files().keys, keys);
    writeTextLinesAtomic(store.files().sources, sources);
    store.LoadFavoritesStore();
  }
  std::vector<std::string> lines(const std::string& file) const {
    return readTextLines(file).value_or(std::vector<std::string>{});
  }
  std::vector<std::string> folderLines() const { return lines(store.files().folders); }
  std::vector<std::string> keyLines() const { return lines(store.files().keys); }
  std::vector<std::string> sourceLines() const { return lines(store.files().sources); }
};

}  // namespace lumika::test
