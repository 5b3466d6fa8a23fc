// Damaged store files, values outside CP932 and saves that fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/favorites/favorites_store.h"
#include "store_fixture.h"

namespace lumika::test {
namespace {

using FavoritesLoad = StoreTest;
namespace fs = std::filesystem;

TEST_F(FavoritesLoad, AValueOutsideCp932RoundTrips) {
  const std::string source = "/home/u/Ảnh/😀 €.jpg";
  ASSERT_TRUE(store->CreateFavoritesFolder("", "Ελλάδα"));
  ASSERT_TRUE(store->AddFavorite("Ελλάδα", "", source));
  ASSERT_TRUE(store->AddFavorite("", "表ソ能.jpg", "/写真/表.jpg"));  // CP932 with 0x5C bytes
  auto after = fresh();
  EXPECT_EQ(after->folders(), (Lines{"Ελλάδα"}));
  EXPECT_EQ(after->keys(), (Lines{"Ελλάδα\\😀 €.jpg", "表ソ能.jpg"}));
  EXPECT_EQ(after->sources(), (Lines{source, "/写真/表.jpg"}));
  EXPECT_EQ(after->ListFavorites("", {}).at(0).name, "表ソ能.jpg");
  EXPECT_EQ(readFile(files().keys).substr(0, 3), "\xEF\xBB\xBF");  // UTF-8 with the mark
  EXPECT_EQ(readFile(files().folders), "\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\r\n");
}

TEST_F(FavoritesLoad, PlainFilesStayCp932WithCrLf) {
  ASSERT_TRUE(store->AddFavorite("", "", "/写真/a.jpg"));
  EXPECT_EQ(readFile(files().keys), "a.jpg\r\n");
  EXPECT_EQ(readFile(files().sources), "/\x8E\xCA\x90\x5E/a.jpg\r\n");
}

TEST_F(FavoritesLoad, LineEndsOfAnyKindAndEmptyLinesLoad) {
  struct Case {
    std::string keys, sources;
  } cases[] = {
      {"A\\p.jpg\rq.jpg\r", "/p.jpg\r/q.jpg\r"},            // CR only
      {"A\\p.jpg\nq.jpg", "/p.jpg\n/q.jpg\n"},              // LF only, no last end
      {"A\\p.jpg\r\n\r\nq.jpg\r\n", "/p.jpg\r\n\r\n/q.jpg\r\n"},  // an empty pair
  };
  for (const Case& c : cases) {
    dir.write("Okini.dat", c.keys);
    dir.write("Okini2.dat", c.sources);
    fs::remove(files().folders);
    store->LoadFavoritesStore();
    EXPECT_EQ(store->keys(), (Lines{"A\\p.jpg", "q.jpg"})) << c.keys;
    EXPECT_EQ(store->sources(), (Lines{"/p.jpg", "/q.jpg"}));
    EXPECT_EQ(store->folders(), Lines{"A"});  // a key's folder is listed so it can be found
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(FavoritesLoad, FolderPathsAreMendedIntoDepthOrder) {
  dir.write("OkiniF.dat", "A\\B\\C\r\nA\r\n\r\nD\\E\r\nA\r\nF\r\nA\\B\r\n");
  dir.write("Okini.dat", "G\\H\\p.jpg\r\n");
  dir.write("Okini2.dat", "/p.jpg\r\n");
  store->LoadFavoritesStore();
  EXPECT_EQ(store->folders(), (Lines{"A", "D", "F", "G", "A\\B", "D\\E", "G\\H", "A\\B\\C"}));
  for (size_t i = 1; i < store->folders().size(); ++i)
    EXPECT_LE(favoritesDepth(store->folders()[i - 1]), favoritesDepth(store->folders()[i]));
  // A new folder goes in at its depth even in a store that was out of order.
  EXPECT_EQ(store->CreateFavoritesFolder("F", "X"), "F\\X");
  EXPECT_EQ(linesOf(files().folders),
            (Lines{"A", "D", "F", "G", "F\\X", "A\\B", "D\\E", "G\\H", "A\\B\\C"}));
}

TEST_F(FavoritesLoad, UnpairedLinesAreKeptAsideAndTheUserIsToldOnce) {
  dir.write("Okini.dat", "a.jpg\r\nb.jpg\r\nc.jpg\r\nd.jpg\r\n");
  dir.write("Okini2.dat", "/a.jpg\r\n/b.jpg\r\n");
  store->LoadFavoritesStore();
  EXPECT_EQ(store->keys(), (Lines{"a.jpg", "b.jpg"}));
  EXPECT_EQ(store->sources(), (Lines{"/a.jpg", "/b.jpg"}));
  const auto told = messages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].back(), "「Okini-aside.dat」に残しました。");

  const Lines aside = linesOf(store->asideFile());
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_EQ(aside[1], "Okini.dat: c.jpg");
  EXPECT_EQ(aside[2], "Okini.dat: d.jpg");
  EXPECT_EQ(linesOf(files().keys), (Lines{"a.jpg", "b.jpg"}));  // the mended pair is saved

  store->LoadFavoritesStore();
  fresh();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(linesOf(store->asideFile()).size(), 3u);

  // A longer source list later goes to the same file, after what is there.
  dir.write("Okini2.dat", "/a.jpg\r\n/b.jpg\r\n/extra.jpg\r\n");
  store->LoadFavoritesStore();
  EXPECT_EQ(linesOf(store->asideFile()).back(), "Okini2.dat: /extra.jpg");
  EXPECT_EQ(linesOf(store->asideFile()).size(), 5u);
}

TEST_F(FavoritesLoad, RepeatedKeysLoseNoFavorite) {
  dir.write("Okini.dat", "A\\p.jpg\r\nA\\p.jpg\r\nA\\p.jpg\r\n\\\r\n");
  dir.write("Okini2.dat", "/1.jpg\r\n/1.jpg\r\n/2.jpg\r\n/nameless.jpg\r\n");
  store->LoadFavoritesStore();
  // The same favorite twice is one; another photo under a taken key gets a free name; a key
  // without a name goes aside.
  EXPECT_EQ(store->keys(), (Lines{"A\\p.jpg", "A\\p(2).jpg"}));
  EXPECT_EQ(store->sources(), (Lines{"/1.jpg", "/2.jpg"}));
  EXPECT_EQ(linesOf(store->asideFile()).back(), "Okini.dat: \\\tOkini2.dat: /nameless.jpg");
  EXPECT_EQ(messages().size(), 1u);
  fresh();
  EXPECT_TRUE(messages().empty());
}

TEST_F(FavoritesLoad, GarbageAndCutCharactersLoadWithoutACrash) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  dir.write("OkiniF.dat", garbage);
  dir.write("Okini.dat", garbage);
  dir.write("Okini2.dat", garbage);
  store->LoadFavoritesStore();
  EXPECT_EQ(store->keys().size(), store->sources().size());
  for (const std::string& folder : store->folders()) store->ListFavorites(folder, {2, 1});

  // A file cut in the middle of a two-byte character ("写" is 8E CA).
  dir.write("Okini.dat", "a.jpg\r\n\x8E");
  dir.write("Okini2.dat", "/a.jpg\r\n/b.jpg");
  store->LoadFavoritesStore();
  ASSERT_EQ(store->keys().size(), 2u);
  EXPECT_EQ(store->keys()[1], "\x8E");
  ASSERT_TRUE(store->AddFavorite("", "c.jpg", "/c.jpg"));
  EXPECT_EQ(fresh()->keys(), (Lines{"a.jpg", "\x8E", "c.jpg"}));  // its bytes survive a save
}

TEST_F(FavoritesLoad, AFailedSaveChangesNoFileAndIsWrittenLater) {
  // Okini2.dat lies in a folder of its own, which goes away for a while.
  FavoritesFiles f = files();
  f.sources = dir.str() + "/later/Okini2.dat";
  fs::create_directory(dir.path() / "later");
  FavoritesStore s(f, prompter);
  s.LoadFavoritesStore();
  ASSERT_TRUE(s.AddFavorite("", "", "/a.jpg"));
  ASSERT_TRUE(s.AddFavorite("", "", "/b.jpg"));
  fs::rename(dir.path() / "later", dir.path() / "away");
  std::vector<FavoriteEntry> gone(1);
  gone[0].name = "a.jpg";
  s.RemoveFavorites("", gone);
  const auto told = messages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0][0], "お気に入りを保存できませんでした。");
  EXPECT_EQ(told[0][1], "（ファイル「Okini2.dat」に書き込めません）");
  EXPECT_EQ(linesOf(f.keys), (Lines{"a.jpg", "b.jpg"}));  // neither file changed
  EXPECT_EQ(s.keys(), Lines{"b.jpg"});                    // the working lists keep the change

  s.LoadFavoritesStore();  // reading again does not throw the unsaved change away
  EXPECT_EQ(s.keys(), Lines{"b.jpg"});
  messages();

  // An addition that cannot be saved is not made, and the user hears so.
  EXPECT_FALSE(s.AddFavorite("", "", "/c.jpg"));
  EXPECT_EQ(messages(), (std::vector<Lines>{{"お気に入りに追加できませんでした。",
                                             "（ファイル「Okini2.dat」に書き込めません）",
                                             "ディスクの空き容量と書き込みの権限を確かめてください。"}}));
  EXPECT_EQ(s.keys(), Lines{"b.jpg"});

  fs::rename(dir.path() / "away", dir.path() / "later");
  ASSERT_TRUE(s.AddFavorite("", "", "/d.jpg"));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(linesOf(f.keys), (Lines{"b.jpg", "d.jpg"}));
  EXPECT_EQ(linesOf(f.sources), (Lines{"/b.jpg", "/d.jpg"}));
}

TEST_F(FavoritesLoad, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directory(dir.path() / "Okini.dat");  // something else in the file's place
  dir.write("Okini2.dat", "/1.jpg\r\n/2.jpg\r\n");
  store->LoadFavoritesStore();
  EXPECT_EQ(messages(), (std::vector<Lines>{{"お気に入りのファイル「Okini.dat」を読み込めませんでした。",
                                             "このファイルは、読み込めるようになるまで書き換えません。"}}));
  EXPECT_TRUE(store->keys().empty());
  EXPECT_FALSE(store->AddFavorite("", "", "/3.jpg"));  // not saved, so not added
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_TRUE(store->keys().empty());
  EXPECT_EQ(readFile(files().sources), "/1.jpg\r\n/2.jpg\r\n");
  EXPECT_FALSE(fs::exists(store->asideFile()));
}

TEST_F(FavoritesLoad, UnpairedLinesAreKeptAsideEvenWhenTheFolderFileCannotBeRead) {
  fs::create_directory(dir.path() / "OkiniF.dat");
  dir.write("Okini.dat", "a.jpg\r\nb.jpg\r\n");
  dir.write("Okini2.dat", "/a.jpg\r\n");
  store->LoadFavoritesStore();
  EXPECT_EQ(messages().size(), 2u);  // the unread file, then the lines kept aside
  EXPECT_EQ(linesOf(store->asideFile()).back(), "Okini.dat: b.jpg");
  EXPECT_EQ(linesOf(files().keys), Lines{"a.jpg"});
  EXPECT_TRUE(fs::is_directory(files().folders));
}

}  // namespace
}  // namespace lumika::test
