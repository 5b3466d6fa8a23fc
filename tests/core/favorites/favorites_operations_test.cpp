/*
 * Tests the FavoritesStore editing operations on the StoreTest fixture. Each test seeds the three
 * store files with writeStore or through the store, runs an operation, then checks the files with
 * linesOf and the user messages gathered by messages(). Keys and sources are parallel lists: the
 * key at index i is a backslash-joined folder path plus a name, and the source at the same index
 * is the photo path it stands for. fresh() gives a store read again from disk, so a check on it
 * shows the change survives a restart. The last test runs a seeded random series of operations
 * against a map model.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/favorites/favorites_store.h"
#include "store_fixture.h"

namespace lumika::test {
namespace {

using Favorites = StoreTest;

// Only the name and source are set; RemoveFavorites is given entries of this kind, and the
// thumbnail test also passes the source.
FavoriteEntry entryNamed(const std::string& name, const std::string& source = "") {
  FavoriteEntry e;
  e.name = name;
  e.source = source;
  return e;
}

// An empty name takes the source's file name (IMG_0002.JPG), and a given name replaces it. The key
// is folder plus "\\" plus name, or the bare name at the root. Each addition is in both files as
// soon as the call returns.
TEST_F(Favorites, AddedFavoritesSurviveARestartInParallelFiles) {
  ASSERT_TRUE(store->CreateFavoritesFolder("", "旅行"));
  EXPECT_EQ(store->AddFavorite("旅行", "", "/photos/trip/IMG_0002.JPG"), "旅行\\IMG_0002.JPG");
  EXPECT_EQ(store->AddFavorite("旅行", "海.jpg", "/photos/trip/IMG_0001.JPG"), "旅行\\海.jpg");
  EXPECT_EQ(store->AddFavorite("", "", "/photos/a.jpg"), "a.jpg");

  EXPECT_EQ(linesOf(files().folders), Lines{"旅行"});
  EXPECT_EQ(linesOf(files().keys), (Lines{"旅行\\IMG_0002.JPG", "旅行\\海.jpg", "a.jpg"}));
  EXPECT_EQ(linesOf(files().sources),
            (Lines{"/photos/trip/IMG_0002.JPG", "/photos/trip/IMG_0001.JPG", "/photos/a.jpg"}));

  auto after = fresh();
  const auto listed = after->ListFavorites("旅行", {});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "IMG_0002.JPG");
  EXPECT_EQ(listed[0].source, "/photos/trip/IMG_0002.JPG");
  EXPECT_EQ(listed[1].name, "海.jpg");
  EXPECT_EQ(after->ListFavorites("", {}).size(), 1u);
  EXPECT_TRUE(messages().empty());
}

// The duplicate check is per folder. The same source is refused a second time in A, with a
// message, but B takes it, so one source may stand behind several keys.
TEST_F(Favorites, TheSamePhotoTwiceIsRefusedInOneFolderButFineInAnother) {
  writeStore({"A", "B"}, {}, {});
  ASSERT_TRUE(store->AddFavorite("A", "", "/p/x.jpg"));
  EXPECT_FALSE(store->AddFavorite("A", "", "/p/x.jpg"));
  EXPECT_EQ(messages(), (std::vector<Lines>{{"入力された写真名は、すでにお気に入りに存在します。",
                                             "写真名を変更後、再度「決定」なさってください。"}}));
  EXPECT_EQ(store->AddFavorite("B", "", "/p/x.jpg"), "B\\x.jpg");
  EXPECT_EQ(linesOf(files().keys), (Lines{"A\\x.jpg", "B\\x.jpg"}));
  EXPECT_EQ(linesOf(files().sources), (Lines{"/p/x.jpg", "/p/x.jpg"}));
}

// Names are relative to the folder. Removing A's 3.jpg and 1.jpg drops each key together with the
// source at its index, and the missing gone.jpg is passed over. The pairs stay aligned: 2.jpg with
// /s/2.jpg and A\\4.jpg with /s/4.jpg.
TEST_F(Favorites, RemovingKeepsTheTwoListsParallel) {
  writeStore({"A"}, {"A\\1.jpg", "2.jpg", "A\\3.jpg", "A\\4.jpg"},
             {"/s/1.jpg", "/s/2.jpg", "/s/3.jpg", "/s/4.jpg"});
  store->RemoveFavorites("A", {entryNamed("3.jpg"), entryNamed("1.jpg"), entryNamed("gone.jpg")});
  EXPECT_EQ(linesOf(files().keys), (Lines{"2.jpg", "A\\4.jpg"}));
  EXPECT_EQ(linesOf(files().sources), (Lines{"/s/2.jpg", "/s/4.jpg"}));
  EXPECT_EQ(store->keys().size(), store->sources().size());
}

// With slotRoots[1] set to /pics, own.jpg's source lies outside that root and its bitmap under
// Thumbnail/OK/A is deleted. cached.jpg's source lies under /pics, and its bitmap of the same form
// stays.
TEST_F(Favorites, RemovingDeletesOnlyPrivateThumbnails) {
  writeStore({"A"}, {"A\\own.jpg", "A\\cached.jpg"}, {"/other/own.jpg", "/pics/cached.jpg"});
  store->slotRoots[1] = "/pics";
  const auto own = dir.write("Thumbnail/OK/A/own_jpg.bmp", "bmp");
  const auto sameNameCached = dir.write("Thumbnail/OK/A/cached_jpg.bmp", "bmp");
  store->RemoveFavorites("A", {entryNamed("own.jpg", "/other/own.jpg"),
                               entryNamed("cached.jpg", "/pics/cached.jpg")});
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(sameNameCached));
}

// An empty or unchanged new name is refused without a message, and a taken name is refused with
// one. A move within one folder, or onto a taken name, is refused. A move into the unlisted A\\C
// adds A\\C to the folder file (see the last check), and no source changes.
TEST_F(Favorites, RenameAndMoveChangeOnlyTheKey) {
  writeStore({"A", "B"}, {"A\\p.jpg", "A\\q.jpg", "B\\q.jpg"}, {"/s/p.jpg", "/s/q.jpg", "/t/q.jpg"});
  EXPECT_FALSE(store->RenameFavorite("A", "p.jpg", ""));
  EXPECT_FALSE(store->RenameFavorite("A", "p.jpg", "p.jpg"));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(store->RenameFavorite("A", "p.jpg", "q.jpg"));
  EXPECT_EQ(messages(), (std::vector<Lines>{{"入力されたお気に入り名は、すでに存在",
                                             "していますので、変更できませんでした。"}}));
  EXPECT_TRUE(store->RenameFavorite("A", "p.jpg", "夕日.jpg"));

  EXPECT_FALSE(store->MoveFavorite("A", "q.jpg", "A"));
  EXPECT_FALSE(store->MoveFavorite("A", "q.jpg", "B"));
  EXPECT_EQ(messages(), (std::vector<Lines>{{"移動元と移動先のフォルダが同じです。"},
                                            {"移動先に、すでに同名のお気に入りが存在",
                                             "していますので、移動できませんでした。"}}));
  EXPECT_TRUE(store->MoveFavorite("A", "夕日.jpg", ""));
  EXPECT_TRUE(store->MoveFavorite("B", "q.jpg", "A\\C"));  // a folder missing from the list

  EXPECT_EQ(linesOf(files().keys), (Lines{"夕日.jpg", "A\\q.jpg", "A\\C\\q.jpg"}));
  EXPECT_EQ(linesOf(files().sources), (Lines{"/s/p.jpg", "/s/q.jpg", "/t/q.jpg"}));
  EXPECT_EQ(linesOf(files().folders), (Lines{"A", "B", "A\\C"}));
}

// A new path goes in first among the paths of its depth. A\\B lands before A\\X, and D lands
// before A and C. Duplicate and empty names return false.
TEST_F(Favorites, NewFolderPathsKeepTheDepthOrder) {
  writeStore({"A", "C", "A\\X"}, {}, {});
  EXPECT_EQ(store->CreateFavoritesFolder("A", "B"), "A\\B");
  EXPECT_EQ(linesOf(files().folders), (Lines{"A", "C", "A\\B", "A\\X"}));
  EXPECT_EQ(store->CreateFavoritesFolder("", "D"), "D");  // a top-level folder goes first
  EXPECT_EQ(store->CreateFavoritesFolder("A\\X", "Y"), "A\\X\\Y");
  EXPECT_EQ(linesOf(files().folders), (Lines{"D", "A", "C", "A\\B", "A\\X", "A\\X\\Y"}));
  EXPECT_FALSE(store->CreateFavoritesFolder("A", "B"));
  EXPECT_FALSE(store->CreateFavoritesFolder("A", ""));
  EXPECT_TRUE(messages().empty());  // the caller shows its own message
}

// Only keys and folders inside A take the new prefix: A\\B\\p.jpg becomes Z\\B\\p.jpg. AB and its
// keys stay, because AB is not a path below A. A subfolder rename returns the full new path, a
// rename to the same name fails silently, and a taken sibling name fails with a message.
TEST_F(Favorites, RenamingAFolderCarriesItsSubfoldersAndKeysButNotItsNamesakes) {
  writeStore({"A", "AB", "A\\B"}, {"A\\B\\p.jpg", "AB\\q.jpg", "A", "A\\r.jpg"},
             {"/1", "/2", "/3", "/4"});
  EXPECT_EQ(store->RenameFavoritesFolder("A", "Z"), "Z");
  EXPECT_EQ(linesOf(files().folders), (Lines{"Z", "AB", "Z\\B"}));
  // "A" at the root is a favorite named like the folder, not something inside it.
  EXPECT_EQ(linesOf(files().keys), (Lines{"Z\\B\\p.jpg", "AB\\q.jpg", "A", "Z\\r.jpg"}));
  EXPECT_EQ(linesOf(files().sources), (Lines{"/1", "/2", "/3", "/4"}));

  EXPECT_EQ(store->RenameFavoritesFolder("Z\\B", "C"), "Z\\C");
  EXPECT_FALSE(store->RenameFavoritesFolder("Z\\C", "C"));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(store->RenameFavoritesFolder("Z", "AB"));
  EXPECT_EQ(messages(), (std::vector<Lines>{{"フォルダ名「AB」は",
                                             "すでに存在していますので、フォルダ名を変更できません。"}}));
  EXPECT_EQ(linesOf(files().folders), (Lines{"Z", "AB", "Z\\C"}));
}

// B holds a favorite, and its message ends with the caller's lines. A has a subfolder. The root is
// refused without a message, which is why only two messages are expected. Once A\\C is deleted
// from the folder file, A becomes deletable.
TEST_F(Favorites, OnlyAnEmptyFolderWithoutSubfoldersCanBeDeleted) {
  writeStore({"A", "B", "A\\C"}, {"B\\p.jpg"}, {"/p.jpg"});
  EXPECT_FALSE(store->canDeleteFavoritesFolder("B", {"指示1", "指示2"}));
  EXPECT_FALSE(store->canDeleteFavoritesFolder("A", {"指示1"}));
  EXPECT_FALSE(store->canDeleteFavoritesFolder("", {}));
  EXPECT_EQ(messages(),
            (std::vector<Lines>{{"お気に入り写真が「空のフォルダ」のみ削除できます。",
                                 "お気に入り写真を全て外して空にしたい場合は", "指示1", "指示2"},
                                {"「サブフォルダが作られていないフォルダ」のみ", "削除できます。",
                                 "このフォルダを削除するには、まず「サブフォルダ」を",
                                 "削除してください。"}}));
  ASSERT_TRUE(store->canDeleteFavoritesFolder("A\\C", {}));
  store->DeleteFavoritesFolder("A\\C");
  EXPECT_EQ(linesOf(files().folders), (Lines{"A", "B"}));
  EXPECT_TRUE(store->canDeleteFavoritesFolder("A", {}));
}

TEST_F(Favorites, ARealFolderRenameIsFollowedBySourcesUnderItOnly) {
  writeStore({}, {"1.jpg", "2.jpg", "3.jpg", "4.jpg"},
             {"/p/A/x.jpg", "/p/AB/x.jpg", "/p/A", "/p/a/y.jpg"});
  // Another store object (the main window's) follows a rename made after the files changed.
  auto other = std::make_unique<FavoritesStore>(files(), prompter);
  other->RenameSourcePrefix("/p/A", "/p/Z");
  EXPECT_EQ(linesOf(files().sources), (Lines{"/p/Z/x.jpg", "/p/AB/x.jpg", "/p/Z", "/p/a/y.jpg"}));
  EXPECT_EQ(linesOf(files().keys), (Lines{"1.jpg", "2.jpg", "3.jpg", "4.jpg"}));
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace lumika::test

namespace lumika::test {
namespace {

// Every favorite keeps its own source through any run of operations, in memory and on disk.
TEST_F(Favorites, EveryOperationKeepsEachKeyWithItsSource) {
  // A fixed seed makes each run take the same 300 steps. The model records only the changes the
  // store reports as made.
  std::mt19937 random(11);
  std::map<std::string, std::string> model;  // key -> source
  const std::vector<std::string> folders = {"", "A", "A\\B", "C"};
  // Folders are created in list order, so A exists before A\\B. The root "" needs no creation.
  for (const std::string& f : folders)
    if (!f.empty()) store->CreateFavoritesFolder(favoriteFolderOf(f), favoriteNameOf(f));
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  for (int step = 0; step < 300; ++step) {
    // Only eight names per folder, so additions, renames and moves often meet taken names and must
    // be refused without harming the pairs.
    const std::string folder = pick(folders), name = std::to_string(random() % 8) + ".jpg";
    const std::string key = joinFavoritesPath(folder, name);
    switch (random() % 4) {
      case 0: {
        const std::string source = "/s/" + std::to_string(step) + ".jpg";
        if (store->AddFavorite(folder, name, source)) model[key] = source;
        break;
      }
      case 1:
        // Removing an absent name changes nothing in either the store or the model, so both run
        // unconditionally.
        store->RemoveFavorites(folder, {entryNamed(name)});
        model.erase(key);
        break;
      case 2: {
        const std::string newName = std::to_string(random() % 8) + ".jpg";
        if (store->RenameFavorite(folder, name, newName)) {
          // The source is copied to the new key before the old key is erased. In the reverse
          // order, model[key] would make an empty entry. A successful rename never keeps the same
          // name, so the two keys differ.
          model[joinFavoritesPath(folder, newName)] = model[key];
          model.erase(key);
        }
        break;
      }
      default: {
        // The target may equal the source folder, and MoveFavorite refuses that case.
        const std::string target = pick(folders);
        if (store->MoveFavorite(folder, name, target)) {
          model[joinFavoritesPath(target, name)] = model[key];
          model.erase(key);
        }
      }
    }
    // After every step, the index pairs are collected into a map. A map as large as the key list
    // proves that no key repeats, and equality with the model proves that each key still has its
    // own source.
    ASSERT_EQ(store->keys().size(), store->sources().size());
    std::map<std::string, std::string> held;
    for (size_t i = 0; i < store->keys().size(); ++i) held[store->keys()[i]] = store->sources()[i];
    ASSERT_EQ(held.size(), store->keys().size());  // no key twice
    ASSERT_EQ(held, model) << "step " << step;
  }
  // At the end, the files on disk hold exactly the working lists.
  EXPECT_EQ(linesOf(files().keys), store->keys());
  EXPECT_EQ(linesOf(files().sources), store->sources());
  messages();
}

}  // namespace
}  // namespace lumika::test
