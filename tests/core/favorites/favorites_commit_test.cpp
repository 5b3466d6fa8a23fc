// Changes of several store files are whole or not at all, and a store whose two lists differ
// in length never pairs a favorite with another favorite's photo.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "core/favorites/favorites_mend.h"
#include "core/favorites/favorites_store.h"
#include "store_fixture.h"

namespace lumika::test {
namespace {

using FavoritesCommit = StoreTest;
namespace fs = std::filesystem;

// Favorite i is named p<i>.jpg, or r<i>.jpg after a rename, and its photo is /photos/p<i>.jpg:
// the number ties a favorite to its own photo whatever its name and folder.
std::string number(const std::string& text) {
  const size_t end = text.rfind('.');
  size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  return text.substr(start, end - start);
}

void expectOwnPhotos(const FavoritesStore& s) {
  ASSERT_EQ(s.keys().size(), s.sources().size());
  for (size_t i = 0; i < s.keys().size(); ++i)
    EXPECT_EQ(number(favoriteNameOf(s.keys()[i])), number(s.sources()[i]))
        << s.keys()[i] << " is paired with " << s.sources()[i];
}

struct Operation {
  const char* name;
  std::function<void(FavoritesStore&)> run;
};

const Operation kOperations[] = {
    {"remove",
     [](FavoritesStore& s) {
       std::vector<FavoriteEntry> gone(2);
       gone[0].name = "p2.jpg";
       gone[1].name = "p5.jpg";
       s.RemoveFavorites("A", gone);
     }},
    {"rename folder", [](FavoritesStore& s) { s.RenameFavoritesFolder("A", "Z"); }},
    {"add into a new folder", [](FavoritesStore& s) { s.AddFavorite("N\\M", "", "/photos/p9.jpg"); }},
    {"move into a new folder", [](FavoritesStore& s) { s.MoveFavorite("A", "p3.jpg", "B"); }},
};

class StoreWithEight : public StoreTest {
 protected:
  void SetUp() override {
    // Each round starts from nothing: no journal, no temporary, no store in memory.
    for (const auto& file : fs::directory_iterator(dir.path())) fs::remove_all(file.path());
    store = std::make_unique<FavoritesStore>(files(), prompter);
    Lines keys, sources;
    for (int i = 1; i <= 8; ++i) {
      keys.push_back("A\\p" + std::to_string(i) + ".jpg");
      sources.push_back("/photos/p" + std::to_string(i) + ".jpg");
    }
    ASSERT_NO_FATAL_FAILURE(writeStore({"A"}, keys, sources));
  }
  struct State {
    Lines folders, keys, sources;
    bool operator==(const State&) const = default;
  };
  static State stateOf(const FavoritesStore& s) { return {s.folders(), s.keys(), s.sources()}; }
};

TEST_F(StoreWithEight, AChangeStoppedAtAnyStepIsReadWholeOrNotAtAll) {
  for (const Operation& op : kOperations) {
    // The change made in full gives the new state.
    SetUp();
    const State before = stateOf(*store);
    op.run(*store);
    const State after = stateOf(*store);
    ASSERT_NE(before, after) << op.name;

    // -1: stopped before the journal; 0: after it; k: after the k-th rename.
    for (int stop = -1; stop <= 3; ++stop) {
      SetUp();
      bool stopped = false;
      store->commit().stopAfter = [&](int step) {
        stopped = step == stop;
        return !stopped;
      };
      op.run(*store);
      if (!stopped) continue;  // the change has fewer steps
      messages();
      const auto reread = fresh();  // as the next run reads the store
      EXPECT_EQ(stateOf(*reread), stop < 0 ? before : after) << op.name << ", stop " << stop;
      expectOwnPhotos(*reread);
      EXPECT_FALSE(fs::exists(reread->journalFile()));
      EXPECT_EQ(linesOf(files().keys), reread->keys());
      EXPECT_EQ(linesOf(files().sources), reread->sources());
    }
  }
}

TEST_F(StoreWithEight, AChangeThatCannotBeFinishedIsReadFromWhereItWaits) {
  std::vector<FavoriteEntry> gone(1);
  gone[0].name = "p1.jpg";
  store->commit().stopAfter = [](int step) { return step < 1; };  // Okini.dat is renamed
  store->RemoveFavorites("A", gone);
  // Okini2.dat's new lines cannot take its place: a folder stands there now... as on a disk
  // that became read-only, the rename fails, and the reader takes the waiting file.
  const Lines keysOnDisk = linesOf(files().keys);
  ASSERT_EQ(keysOnDisk.size(), 7u);
  fs::remove(files().sources);
  fs::create_directory(files().sources);
  fs::create_directory(dir.path() / "Okini2.dat" / "x");
  auto reread = fresh();
  EXPECT_EQ(reread->keys(), keysOnDisk);
  EXPECT_EQ(reread->sources().size(), 7u);
  expectOwnPhotos(*reread);
  EXPECT_TRUE(fs::exists(reread->journalFile()));
  // A save cannot pass the unfinished change: it writes nothing and says so.
  messages();
  EXPECT_FALSE(reread->AddFavorite("", "", "/photos/p9.jpg"));
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(linesOf(files().keys), keysOnDisk);
}

TEST_F(FavoritesCommit, AJournalThatIsNotAWholeOneOfOursMovesNothing) {
  const std::string outside = dir.write("photo.jpg", "JPEG").string();
  const std::string outsideTemp = outside + ".commit-abcdef";
  const std::string keysTemp = files().keys + ".commit-abcdef";
  struct Case {
    const char* what;
    Lines journal;
  } cases[] = {
      {"names a file that is not the store's",
       {"Lumika2 favorites change 1", outsideTemp, outside, "end"}},
      {"has no end", {"Lumika2 favorites change 1", keysTemp, files().keys}},
      {"names no temporary of the file", {"Lumika2 favorites change 1", "/tmp/x", files().keys, "end"}},
  };
  for (const Case& c : cases) {
    dir.write("Okini.dat", "a.jpg\r\n");
    dir.write("Okini2.dat", "/a.jpg\r\n");
    dir.write("photo.jpg.commit-abcdef", "not a photo");
    dir.write("Okini.dat.commit-abcdef", "b.jpg\r\n");
    ASSERT_TRUE(writeTextLinesAtomic(store->journalFile(), c.journal));
    store->LoadFavoritesStore();
    EXPECT_EQ(store->keys(), Lines{"a.jpg"}) << c.what;
    EXPECT_EQ(readFile(outside), "JPEG") << c.what;
    EXPECT_FALSE(fs::exists(store->journalFile())) << c.what;
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(FavoritesCommit, ListsOfUnequalLengthKeepOnlyCertainPairs) {
  struct Case {
    const char* what;
    Lines keys, sources;
    Lines keptKeys, keptSources;
    size_t aside;
  } cases[] = {
      // A removal of p2 reached Okini.dat only: every later favorite finds its photo by name.
      {"removal of one",
       {"p1.jpg", "p3.jpg", "p4.jpg"},
       {"/x/p1.jpg", "/x/p2.jpg", "/x/p3.jpg", "/x/p4.jpg"},
       {"p1.jpg", "p3.jpg", "p4.jpg"},
       {"/x/p1.jpg", "/x/p3.jpg", "/x/p4.jpg"},
       1},
      {"removal of two, names of any case and a mended number",
       {"A\\P1.JPG", "B\\p4(2).jpg", "p5.jpg"},
       {"/x/p1.jpg", "/x/p2.jpg", "/x/p3.jpg", "/y/p4.jpg", "/x/p5.jpg"},
       {"A\\P1.JPG", "B\\p4(2).jpg", "p5.jpg"},
       {"/x/p1.jpg", "/y/p4.jpg", "/x/p5.jpg"},
       2},
      // A renamed favorite between the gap and the next agreeing name could have either
      // photo; one after that name cannot.
      {"a renamed favorite next to the gap goes aside",
       {"p1.jpg", "holiday.jpg", "p4.jpg", "beach.jpg"},
       {"/x/p1.jpg", "/x/p2.jpg", "/x/p3.jpg", "/x/p4.jpg", "/x/p5.jpg"},
       {"p1.jpg", "p4.jpg", "beach.jpg"},
       {"/x/p1.jpg", "/x/p4.jpg", "/x/p5.jpg"},
       3},
      // Two photos of one name from two folders: which one is gone cannot be told.
      {"the same file name twice",
       {"A\\img.jpg", "c.jpg"},
       {"/a/img.jpg", "/b/img.jpg", "/x/c.jpg"},
       {"c.jpg"},
       {"/x/c.jpg"},
       3},
      {"an addition reached Okini.dat only",
       {"p1.jpg", "mine.jpg"},
       {"/x/p1.jpg"},
       {"p1.jpg"},
       {"/x/p1.jpg"},
       1},
  };
  for (const Case& c : cases) {
    FavoritesLists lists{{}, c.keys, c.sources};
    const FavoritesMend mend = mendFavoritesPairs(lists);
    EXPECT_EQ(lists.keys, c.keptKeys) << c.what;
    EXPECT_EQ(lists.sources, c.keptSources) << c.what;
    EXPECT_EQ(mend.aside.size(), c.aside) << c.what;
    EXPECT_TRUE(mend.changed);
  }
}

TEST_F(FavoritesCommit, AnOldStoreLeftHalfwayThroughARemovalIsMendedWithoutMixingPhotos) {
  // 300 favorites; a removal of the third reached Okini.dat but not Okini2.dat.
  Lines keys, sources;
  for (int i = 1; i <= 300; ++i) {
    if (i != 3) keys.push_back("F\\p" + std::to_string(i) + ".jpg");
    sources.push_back("/photos/p" + std::to_string(i) + ".jpg");
  }
  writeStore({"F"}, keys, sources);
  EXPECT_EQ(store->keys().size(), 299u);
  expectOwnPhotos(*store);
  EXPECT_EQ(linesOf(store->asideFile()).back(), "Okini2.dat: /photos/p3.jpg");
  expectOwnPhotos(*fresh());  // what was saved
}

TEST_F(FavoritesCommit, OverlongLinesGoAsideAndTheUserIsToldOnce) {
  const std::string huge(1u << 20, 'x');
  dir.write("OkiniF.dat", "A\r\n" + huge + "\r\nA\\B\r\n");
  dir.write("Okini.dat", "A\\p.jpg\r\nq.jpg\r\n");
  dir.write("Okini2.dat", "/p.jpg\r\n/" + huge + "\r\n");
  store->LoadFavoritesStore();
  EXPECT_EQ(store->folders(), (Lines{"A", "A\\B"}));
  EXPECT_EQ(store->keys(), Lines{"A\\p.jpg"});
  EXPECT_EQ(store->sources(), Lines{"/p.jpg"});
  const auto told = messages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].at(1), "（4096バイトを超える長すぎる行が2行ありました）");
  const Lines aside = linesOf(store->asideFile());
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_EQ(aside[1], "Okini.dat: q.jpg\tOkini2.dat: /" + huge);
  EXPECT_EQ(aside[2], "OkiniF.dat: " + huge);
  // The files are saved without them: the next read says nothing.
  EXPECT_EQ(linesOf(files().folders), (Lines{"A", "A\\B"}));
  fresh();
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace lumika::test
