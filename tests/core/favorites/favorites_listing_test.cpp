/*
 * Tests the listing side of FavoritesStore on stores written by the StoreTest fixture. It covers
 * the 300-entry cap and the sort keys of ListFavorites, sortFavorites against a neighbour-exchange
 * reference, thumbnail paths (private ones under Thumbnail/OK, or the main cache when a configured
 * root matches), slotOfSource, thumbnail refresh and the messages of OpenFavorite. messages()
 * returns what the prompter was asked to show since its last call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/favorites/favorites_sort.h"
#include "core/favorites/favorites_store.h"
#include "core/thumbs/cache_path.h"
#include "store_fixture.h"
#include "support/exif_fixture.h"

namespace lumika::test {
namespace {

using FavoritesListing = StoreTest;
namespace fs = std::filesystem;

// Keeps the entries' order so whole listings compare as one vector.
std::vector<std::string> namesOf(const std::vector<FavoriteEntry>& entries) {
  std::vector<std::string> names;
  for (const FavoriteEntry& e : entries) names.push_back(e.name);
  return names;
}

TEST_F(FavoritesListing, AFolderOf301ListsTheFirst300SortedAmongThemselves) {
  Lines keys, sources;
  // Names are 1000 + i, so string order equals number order. The first 300 entries in file order
  // are 1301 down to 1002, so sorted they run from 1002 to 1301.
  for (int i = 301; i >= 1; --i) {  // file order 301, 300, ..., 1
    keys.push_back("A\\" + std::to_string(1000 + i) + ".jpg");
    sources.push_back("/s/" + std::to_string(i) + ".jpg");
  }
  // The B entry at index 5 shifts the A entries but must not count toward A's 300.
  keys.insert(keys.begin() + 5, "B\\0000.jpg");  // another folder in between
  sources.insert(sources.begin() + 5, "/s/b.jpg");
  writeStore({"A", "B"}, keys, sources);

  for (int round = 0; round < 2; ++round) {  // the message comes every time
    const auto listed = store->ListFavorites("A", {1, 1});
    ASSERT_EQ(listed.size(), 300u);
    EXPECT_EQ(listed.front().name, "1002.jpg");  // 1001.jpg was the 301st in file order
    EXPECT_EQ(listed.back().name, "1301.jpg");
    // The sort moves each source with its name: 1002.jpg was written with /s/2.jpg.
    EXPECT_EQ(listed.front().source, "/s/2.jpg");
    EXPECT_EQ(messages(), (std::vector<Lines>{{"フォルダ内に300枚以上の写真があります。",
                                               "300枚まで読み込めます。"}}));
  }
  // 301 A entries plus the B entry: the cap trims only the listing, not the store.
  EXPECT_EQ(store->keys().size(), 302u);  // the others stay in the store
}

TEST_F(FavoritesListing, SortsByNameAndFileDateBothWays) {
  const auto old = dir.write("p/b.jpg", "x"), mid = dir.write("p/a.jpg", "x"),
             same = dir.write("p/C.jpg", "x");
  setFileTime(old, localTime(2001, 1, 1, 0, 0, 0));
  setFileTime(mid, localTime(2005, 6, 1, 12, 0, 0));
  setFileTime(same, localTime(2005, 6, 1, 12, 0, 0));
  writeStore({}, {"b.jpg", "gone.jpg", "a.jpg", "C.jpg"},
             {old.string(), dir.str() + "/p/gone.jpg", mid.string(), same.string()});

  // Key 1 is the name and key 2 the file date; order 1 is ascending, and 0 and 2 both descend.
  // Names compare without case: a, b, C. With dates ascending, gone (zeros) comes first, then b
  // (2001), then a and C, which share a date and fall back to name order.
  struct Case {
    FavoritesSort sort;
    std::vector<std::string> names;
  } cases[] = {
      {{1, 1}, {"a.jpg", "b.jpg", "C.jpg", "gone.jpg"}},
      {{1, 0}, {"gone.jpg", "C.jpg", "b.jpg", "a.jpg"}},
      {{7, 1}, {"a.jpg", "b.jpg", "C.jpg", "gone.jpg"}},  // any other key sorts by name
      {{2, 1}, {"gone.jpg", "b.jpg", "a.jpg", "C.jpg"}},  // a missing file's date is all zeros
      {{2, 2}, {"C.jpg", "a.jpg", "b.jpg", "gone.jpg"}},  // equal dates: names descending too
  };
  for (const Case& c : cases)
    EXPECT_EQ(namesOf(store->ListFavorites("", c.sort)), c.names)
        << "key " << c.sort.key << " order " << c.sort.order;
  // A missing file's date is 14 zeros.
  EXPECT_EQ(store->ListFavorites("", {1, 1}).back().date, "00000000000000");
}

TEST_F(FavoritesListing, SortsByExifDateWithUndatedPhotosLastAscending) {
  const auto late = dir.write("late.jpg", jpegWithExif(exifTiff("2010:05:05 10:00:00")));
  const auto early = dir.write("early.jpg", jpegWithExif(exifTiff("2003:01:02 03:04:05")));
  const auto none = dir.write("none.jpg", "not a jpeg");
  writeStore({}, {"n.jpg", "l.jpg", "e.jpg"}, {none.string(), late.string(), early.string()});
  // Key 3 is the EXIF date. The date "2003:01:02 03:04:05" becomes the digits 20030102030405, and
  // a photo without one goes last when ascending and first when descending.
  const auto up = store->ListFavorites("", {3, 1});
  EXPECT_EQ(namesOf(up), (std::vector<std::string>{"e.jpg", "l.jpg", "n.jpg"}));
  EXPECT_EQ(up[0].exifDate, "20030102030405");
  EXPECT_EQ(namesOf(store->ListFavorites("", {3, 0})),
            (std::vector<std::string>{"n.jpg", "l.jpg", "e.jpg"}));
}

TEST(FavoritesSort, MatchesTheNeighbourExchangeSort) {
  std::mt19937 random(7);
  const std::vector<std::string> names = {"a", "A", "b", "B", "写真", "ｱ", "ア", "10", "9", "a_1"};
  // The names mix case, full- and half-width kana and digit strings, and each date has only three
  // values, so ties are frequent. The element-by-element match on source then needs sortFavorites
  // to keep tied entries in the same order as the reference.
  for (int round = 0; round < 40; ++round) {
    std::vector<FavoriteEntry> entries(1 + random() % 25);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].name = names[random() % names.size()];
      entries[i].date = "2000010100000" + std::to_string(random() % 3);
      entries[i].exifDate = "2000010100000" + std::to_string(random() % 3);
      entries[i].source = std::to_string(i);  // tells equal entries apart
    }
    for (FavoritesSort sort : {FavoritesSort{1, 1}, {1, 2}, {2, 1}, {2, 0}, {3, 1}, {3, 5}}) {
      std::vector<FavoriteEntry> bubble = entries;
      // Pass p runs k up to size - 1 - p, exchanging neighbours that favoritesOutOfOrder reports.
      for (size_t p = 1; p < bubble.size(); ++p)
        for (size_t k = 0; k + p < bubble.size(); ++k)
          if (favoritesOutOfOrder(bubble[k], bubble[k + 1], sort)) std::swap(bubble[k], bubble[k + 1]);
      std::vector<FavoriteEntry> sorted = entries;
      sortFavorites(sorted, sort);
      for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i].source, bubble[i].source) << "round " << round << " key " << sort.key;
    }
  }
}

TEST_F(FavoritesListing, PrivateThumbnailNames) {
  struct Case {
    // The folder's backslashes become subfolders, and the last dot of the name becomes an
    // underscore before .bmp is added, so README gives README_.bmp and a.b.jpeg gives
    // a.b_jpeg.bmp.
    std::string folder, name, path;  // path below Thumbnail/OK; "" = none
  } cases[] = {
      {"", "IMG_0001.JPG", "IMG_0001_JPG.bmp"},
      {"旅行\\海", "IMG_0001.JPG", "旅行/海/IMG_0001_JPG.bmp"},
      {"A", "README", "A/README_.bmp"},
      {"A", "a.b.jpeg", "A/a.b_jpeg.bmp"},
      {"A", std::string(64, 'x') + ".jpg", "A/" + std::string(64, 'x') + "_jpg.bmp"},
      {"A\\..", "p.jpg", ""},  // a damaged store never leads outside Thumbnail/OK
      {"..", "p.jpg", ""},
      {"A", "..", ""},
      {"A", "../../p.jpg", ""},
  };
  for (const Case& c : cases) {
    FavoriteEntry e;
    e.name = c.name;
    e.source = "/elsewhere/" + c.name;
    const std::string path = store->FavoriteThumbnailPath(c.folder, e);
    EXPECT_EQ(path, c.path.empty() ? "" : dir.str() + "/Thumbnail/OK/" + c.path) << c.name;
    if (!path.empty()) {
      // The call creates the thumbnail's folder along with the path.
      EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
    }
  }
  // The rejected ".." cases wrote nothing beside the fixture's folder.
  EXPECT_FALSE(fs::exists(dir.path() / "p_jpg.bmp"));
}

TEST_F(FavoritesListing, AConfiguredFolderUsesTheMainCacheUntilItIsCleared) {
  writeStore({"A"}, {"A\\IMG_5.JPG"}, {"/home/u/Pictures/2024/IMG_5.JPG"});
  FavoriteEntry e = store->ListFavorites("A", {}).at(0);
  const auto stale = dir.write("Thumbnail/OK/A/IMG_5_JPG.bmp", "old");

  // The source's own path has other letter cases, so a match here shows the comparison ignores
  // case. The main cache path is built from slot 2, the root, the source's folder and the file
  // name.
  store->slotRoots[2] = "/HOME/u/pictures";  // the configured root matches ignoring case
  const std::string cached = store->FavoriteThumbnailPath("A", e);
  EXPECT_EQ(cached, cacheFilePath(dir.str() + "/Thumbnail", 2, "/HOME/u/pictures",
                                  "/home/u/Pictures/2024", "IMG_5.JPG"));
  EXPECT_FALSE(fs::exists(stale));  // the private copy and its empty folder are gone
  EXPECT_FALSE(fs::exists(stale.parent_path()));

  // The rotation comes from the side file beside the thumbnail.
  dir.write(fs::relative(sideFilePath(cached), dir.path()).string(), "100\r\n255\r\n");
  // The side file's second line, 255, becomes the entry's rotation.
  store->FavoriteThumbnailPath("A", e);
  EXPECT_EQ(e.rotation, 255);

  // With the root cleared, the private path under Thumbnail/OK comes back.
  store->slotRoots[2] = "";
  EXPECT_EQ(store->FavoriteThumbnailPath("A", e), stale.string());
}

TEST_F(FavoritesListing, ARootIsMatchedWholeComponentsOnly) {
  // Slot 3's root "/" matches any absolute path, so it takes every source that no longer root fits
  // whole.
  store->slotRoots = {"", "/home/a/Pic", "/media/card/", "/"};
  struct Case {
    std::string source;
    int slot;
  } cases[] = {
      {"/home/a/Pic/x.jpg", 1},    {"/home/a/pic/sub/x.jpg", 1}, {"/home/a/Pictures2/x.jpg", 3},
      {"/media/card/DCIM/x.jpg", 2}, {"/media/cardX/x.jpg", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(store->slotOfSource(c.source), c.slot) << c.source;
  store->slotRoots[3] = "";
  // With no root matching, the result is slot 0.
  EXPECT_EQ(store->slotOfSource("/home/a/Pictures2/x.jpg"), 0);
}

// Only the entry marked selected loses its private thumbnail.
TEST_F(FavoritesListing, RefreshDeletesTheSelectedThumbnailsOnly) {
  const auto a = dir.write("Thumbnail/OK/A/a_jpg.bmp", "x");
  const auto b = dir.write("Thumbnail/OK/A/b_jpg.bmp", "x");
  std::vector<FavoriteEntry> entries(2);
  entries[0].name = "a.jpg";
  entries[0].selected = true;
  entries[1].name = "b.jpg";
  store->UpdateFavoriteThumbnail("A", entries);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
}

TEST_F(FavoritesListing, OpeningAMissingSourceTellsTheUser) {
  const auto photo = dir.write("p/IMG_1.JPG", "x");
  dir.write("p/IMG_2_jpg.lmk", "x");
  dir.write("zip/trip.zip", "PK");
  struct Case {
    std::string source;
    // IMG_2.JPG exists only as IMG_2_jpg.lmk, and the zip case points inside an existing trip.zip;
    // both count as found.
    bool opens;
  } cases[] = {
      {photo.string(), true},
      {dir.str() + "/p/IMG_2.JPG", true},  // its Lumika-format file stands for it
      {dir.str() + "/zip/trip.zip/day1/a.jpg", true},
      {dir.str() + "/p/IMG_3.JPG", false},
      {"/media/unmounted-card/DCIM/IMG_4.JPG", false},
  };
  for (const Case& c : cases) {
    FavoriteEntry e;
    e.source = c.source;
    EXPECT_EQ(store->OpenFavorite(e).has_value(), c.opens) << c.source;
  }
  // Each failed open adds one message that names the file without its folder.
  EXPECT_EQ(messages(),
            (std::vector<Lines>{{"クリックした写真のファイル", "「IMG_3.JPG」", "が見つかりません。"},
                                {"クリックした写真のファイル", "「IMG_4.JPG」", "が見つかりません。"}}));
}

}  // namespace
}  // namespace lumika::test
