#pragma once
// A favorites store in a fresh data folder, with a prompter that records what the user is told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/favorites/favorites_store.h"
#include "core/text/text_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika::test {

using Lines = std::vector<std::string>;

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { store = fresh(); }

  FavoritesFiles files() const {
    return {dir.str() + "/OkiniF.dat", dir.str() + "/Okini.dat", dir.str() + "/Okini2.dat",
            dir.str() + "/Thumbnail"};
  }
  // A second store over the same files, as after a restart.
  std::unique_ptr<FavoritesStore> fresh() {
    auto s = std::make_unique<FavoritesStore>(files(), prompter);
    s->LoadFavoritesStore();
    return s;
  }
  // Writes the three files as the program does and reads them into the store.
  void writeStore(const Lines& folders, const Lines& keys, const Lines& sources) {
    ASSERT_TRUE(writeTextLinesAtomic(files().folders, folders));
    ASSERT_TRUE(writeTextLinesAtomic(files().keys, keys));
    ASSERT_TRUE(writeTextLinesAtomic(files().sources, sources));
    store->LoadFavoritesStore();
  }
  static Lines linesOf(const std::string& file) {
    auto lines = readTextLines(file);
    return lines ? *lines : Lines{};
  }
  // The messages shown since the last call, each as its lines.
  std::vector<Lines> messages() {
    std::vector<Lines> out;
    for (const ShownWindow& w : prompter.shown) out.push_back(w.lines);
    prompter.shown.clear();
    return out;
  }

  TempDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<FavoritesStore> store;
};

}  // namespace lumika::test
