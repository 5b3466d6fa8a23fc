/*
 * Tests for compareNames, nameSortKey and sortList. compareNames orders names by collation
 * ignoring only case, and decodes CP932 bytes as text first. sortList orders PhotoEntry lists by
 * name, by file date key or by Exif date, ascending (1) or descending (-1). Equal entries keep
 * their scan order in both directions. The Exif mode reads each file below the given folder, and
 * for a Lumika file it reads the photo behind it.
 */
#include "core/library/sort_list.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

#include "core/library/exif_date.h"
#include "core/text/cp932.h"
#include "support/exif_fixture.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::exifTiff;
using test::jpegWithExif;
using test::TempDir;

// Builds entries from name and date-key pairs.
std::vector<PhotoEntry> entries(const std::vector<std::pair<std::string, std::string>>& list) {
  std::vector<PhotoEntry> out;
  for (const auto& [name, date] : list) out.push_back({name, date});
  return out;
}

std::vector<std::string> names(const std::vector<PhotoEntry>& list) {
  std::vector<std::string> out;
  for (const PhotoEntry& e : list) out.push_back(e.name);
  return out;
}

// value() takes the conversion as successful; each name converted here has a CP932 form.
std::string cp932(const std::string& utf8) { return utf8ToCp932(utf8).value(); }

// Reduces a comparison to -1, 0 or 1, since only the sign of compareNames counts.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareNames, CaseIsIgnoredAccentsAndTextAreNot) {
  struct Case {
    std::string a, b;
    int want;
  } cases[] = {
      {"a", "B", -1},
      {"B", "a", 1},
      {"b.jpg", "B.JPG", 0},
      {"IMG_0001.JPG", "img_0001.jpg", 0},
      {"abc", "abd", -1},
      {"abc", "ab", 1},
      {"", "a", -1},
      {"e.jpg", "é.jpg", -1},
      {"あめ.jpg", "いぬ.jpg", -1},
      {"カメラ.jpg", "キツネ.jpg", -1},
      {"一.jpg", "二.jpg", -1},
      {"写真.jpg", "写真.JPG", 0},
      // Names in CP932 bytes compare as the text they stand for.
      {cp932("写真.jpg"), "写真.jpg", 0},
      {cp932("いぬ.jpg"), "あめ.jpg", 1},
      {cp932("ダム.jpg"), "ダム.JPG", 0},
  };
  // Each pair is checked both ways, so swapping the names must flip the sign.
  for (const Case& c : cases) {
    SCOPED_TRACE(displayText(c.a) + " / " + displayText(c.b));
    EXPECT_EQ(sign(compareNames(c.a, c.b)), c.want);
    EXPECT_EQ(sign(compareNames(c.b, c.a)), -c.want);
  }
}

// Only case is ignored: names that differ in width or kana type are different names, in the
// root collation and in the Japanese one (whose tertiary level still ignores both), and
// their order does not depend on the order the scan found them in.
TEST(CompareNames, WidthAndKanaTypeAreNotIgnored) {
  // Width and kana type must keep names apart. The second list holds pairs that case folding alone
  // makes equal, such as "ß" against "SS" and final sigma against sigma. For these, nameSortKey
  // must agree with compareNames.
  const std::pair<std::string, std::string> different[] = {
      {"ア.jpg", "ｱ.jpg"}, {"ア.jpg", "あ.jpg"}, {"ｱ.jpg", "あ.jpg"},
      {"Ａ.jpg", "A.jpg"}, {"Ａ.jpg", "a.jpg"},  {"１.jpg", "1.jpg"}};
  const std::pair<std::string, std::string> same[] = {
      {"Ａ.jpg", "ａ.jpg"}, {"Straße.jpg", "STRASSE.JPG"}, {"ΣΑΣ.jpg", "σας.jpg"}};
  auto check = [&](const char* collation) {
    SCOPED_TRACE(collation);
    for (const auto& [a, b] : different) {
      SCOPED_TRACE(a + " / " + b);
      EXPECT_NE(compareNames(a, b), 0);
      EXPECT_EQ(sign(compareNames(a, b)), -sign(compareNames(b, a)));
      EXPECT_NE(nameSortKey(a), nameSortKey(b));
    }
    for (const auto& [a, b] : same) {
      SCOPED_TRACE(a + " / " + b);
      EXPECT_EQ(compareNames(a, b), 0);
      EXPECT_EQ(nameSortKey(a), nameSortKey(b));
    }
    // Both scans hold the same five names, none equal, so one sorted order must come out whatever
    // the scan order.
    const std::vector<std::string> scans[] = {{"ｱ.jpg", "A.jpg", "あ.jpg", "Ａ.jpg", "ア.jpg"},
                                              {"ア.jpg", "Ａ.jpg", "あ.jpg", "A.jpg", "ｱ.jpg"}};
    std::vector<std::string> orders[2];
    for (int i = 0; i < 2; ++i) {
      std::vector<PhotoEntry> list;
      for (const std::string& name : scans[i]) list.push_back({name, ""});
      sortList(list, kSortByName, 1, "/x");
      orders[i] = names(list);
    }
    EXPECT_EQ(orders[0], orders[1]);
  };
  check("default");
  // The collator is made per thread from the default locale.
  std::thread([&] {
    // The saved default is restored afterwards, so later tests run under the same locale as
    // before.
    const std::string saved = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("ja_JP", &status);
    check("ja_JP");
    status = U_ZERO_ERROR;
    uloc_setDefault(saved.c_str(), &status);
  }).join();
}

TEST(SortOrders, ByNameIgnoresCaseAndKeepsScanOrderOfEqualNamesInBothDirections) {
  auto list = entries({{"c.jpg", ""}, {"b.jpg", ""}, {"A.jpg", ""}, {"B.JPG", ""}});
  sortList(list, kSortByName, 1, "/x");
  // b.jpg and B.JPG compare equal and stay in scan order, b before B. The descending sort below
  // keeps that order too.
  EXPECT_EQ(names(list), (std::vector<std::string>{"A.jpg", "b.jpg", "B.JPG", "c.jpg"}));

  list = entries({{"c.jpg", ""}, {"b.jpg", ""}, {"A.jpg", ""}, {"B.JPG", ""}});
  sortList(list, kSortByName, -1, "/x");
  EXPECT_EQ(names(list), (std::vector<std::string>{"c.jpg", "b.jpg", "B.JPG", "A.jpg"}));
}

TEST(SortOrders, ByFileDateComparesKeysAsBytesThenNamesIgnoringCase) {
  const std::vector<std::pair<std::string, std::string>> scan = {
      {"z.jpg", "20200101000000"}, {"b.jpg", "20210101000000"}, {"a.jpg", "20210101000000"},
      {"B.JPG", "20210101000000"}, {"m.jpg", "00000000000000"}, {"k.jpg", "20191231235959"}};
  auto list = entries(scan);
  // Keys compare as bytes. Equal keys fall back to names ignoring case, and then to scan order, so
  // the 2021 group comes out a, b, B, and the all-zero key comes first.
  sortList(list, kSortByFileDate, 1, "/x");
  EXPECT_EQ(names(list),
            (std::vector<std::string>{"m.jpg", "k.jpg", "z.jpg", "a.jpg", "b.jpg", "B.JPG"}));
  EXPECT_EQ(list[0].dateKey, "00000000000000");  // the key moves with its name
  EXPECT_EQ(list[2].dateKey, "20200101000000");

  list = entries(scan);
  sortList(list, kSortByFileDate, -1, "/x");
  EXPECT_EQ(names(list),
            (std::vector<std::string>{"b.jpg", "B.JPG", "a.jpg", "z.jpg", "k.jpg", "m.jpg"}));
}

TEST(SortOrders, FewerThanTwoEntriesAreLeftAlone) {
  std::vector<PhotoEntry> none;
  // With fewer than two entries, nothing is read, so a folder that does not exist is harmless.
  sortList(none, kSortByExifDate, 1, "/nonexistent");
  EXPECT_TRUE(none.empty());
  auto one = entries({{"a.jpg", "x"}});
  sortList(one, kSortByExifDate, -1, "/nonexistent");
  EXPECT_EQ(names(one), std::vector<std::string>{"a.jpg"});
}

TEST(SortOrders, ByExifDateReadsEveryFileAndPutsUndatedOnesLast) {
  TempDir dir;
  dir.write("a.jpg", jpegWithExif(exifTiff("2021:05:05 10:00:00")));
  dir.write("big.tif", exifTiff("2020:01:01 00:00:00", true));
  dir.write("s.jpg", jpegWithExif(exifTiff("2019:03:03 03:03:03")));  // source of s_jpg.lmk
  dir.write("jfif.jpg", test::jfifThenExifJpeg(exifTiff("2000:01:01 00:00:00")));
  dir.write("y.png", "png");
  dir.write("x.jpg", "");
  dir.write("X.JPG", "");
  // The file dates are decoys: only the Exif dates count in this order.
  const std::vector<std::pair<std::string, std::string>> scan = {
      {"jfif.jpg", "1"}, {"X.JPG", "2"}, {"a.jpg", "3"},    {"s_jpg.lmk", "4"},
      {"big.tif", "5"},  {"y.png", "6"}, {"gone.jpg", "7"}, {"x.jpg", "8"}};
  auto list = entries(scan);
  // Dated photos come first, oldest first: jfif 2000, s_jpg.lmk by s.jpg 2019, big.tif 2020, a.jpg
  // 2021. The undated ones follow by name: the missing gone.jpg, the empty X.JPG and x.jpg, and
  // y.png.
  sortList(list, kSortByExifDate, 1, dir.str());
  // The Exif block after a JFIF segment counts as well.
  EXPECT_EQ(names(list), (std::vector<std::string>{"jfif.jpg", "s_jpg.lmk", "big.tif", "a.jpg",
                                                   "gone.jpg", "X.JPG", "x.jpg", "y.png"}));
  // The entry keeps its own date key; the Exif date only orders the list.
  EXPECT_EQ(list[1].dateKey, "4");

  // Descending: the last photo in ascending order comes first; X.JPG and x.jpg compare equal
  // and keep their scan order.
  list = entries(scan);
  sortList(list, kSortByExifDate, -1, dir.str());
  EXPECT_EQ(names(list), (std::vector<std::string>{"y.png", "X.JPG", "x.jpg", "gone.jpg", "a.jpg",
                                                   "big.tif", "s_jpg.lmk", "jfif.jpg"}));
}

TEST(SortOrders, ShiftJisNamesSortByTheirDecodedText) {
  auto list =
      entries({{cp932("う.jpg"), ""}, {"い.jpg", ""}, {cp932("あ.jpg"), ""}, {"A.jpg", ""}});
  sortList(list, kSortByName, 1, "/x");
  // A CP932 name sorts among UTF-8 ones by its text, so the kana run in order whatever their
  // encoding.
  EXPECT_EQ(names(list),
            (std::vector<std::string>{"A.jpg", cp932("あ.jpg"), "い.jpg", cp932("う.jpg")}));
}

// Many entries, which also takes the two-thread path for the keys: the result must be the
// stable sort with compareNames and the Exif key, in both directions.
TEST(SortOrders, LargeListsEqualTheStableSortWithCompareNames) {
  TempDir dir;
  // The fixed seed makes the generated list the same on every run.
  std::mt19937 rng(7);
  const std::vector<std::string> stems = {"img",      "IMG",      "Img", "photo", "写真",
                                          "しゃしん", "シャシン", "été", "ete",   "Ete",
                                          "z",        "_x",       "1",   "10"};
  std::vector<PhotoEntry> scan;
  for (int i = 0; i < 300; ++i) {
    std::string name =
        stems[rng() % stems.size()] + std::to_string(rng() % 5) + (rng() % 2 ? ".jpg" : ".JPG");
    // value_or keeps the UTF-8 name when it has no CP932 form.
    if (rng() % 4 == 0) name = utf8ToCp932(name).value_or(name);
    char date[20];
    // Years 2010 to 2012 and months 1 to 2 give only six dates, so many Exif keys tie and names
    // decide.
    std::snprintf(date, sizeof date, "20%02u:%02u:01 00:00:00", unsigned(10 + rng() % 3),
                  unsigned(1 + rng() % 2));
    // One file in five is empty and has no Exif date.
    std::string bytes = rng() % 5 == 0 ? std::string() : jpegWithExif(exifTiff(date));
    name = std::to_string(i % 3) + name;  // names repeat; every file is written once
    dir.write(name, bytes);
    scan.push_back({name, ""});
  }
  for (int direction : {1, -1}) {
    for (int mode : {kSortByName, kSortByExifDate}) {
      SCOPED_TRACE(mode * direction);
      std::vector<std::string> keys;
      // The expected order sorts stably by key, which is empty in name mode, then by compareNames.
      // Descending swaps the comparator's arguments, so ties keep scan order as sortList must.
      for (const PhotoEntry& e : scan)
        keys.push_back(mode == kSortByExifDate ? exifDateKey(dir.str() + "/" + e.name) : "");
      std::vector<size_t> order(scan.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      auto less = [&](size_t a, size_t b) {
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return compareNames(scan[a].name, scan[b].name) < 0;
      };
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return direction == 1 ? less(a, b) : less(b, a);
      });
      std::vector<std::string> want;
      for (size_t i : order) want.push_back(scan[i].name);

      auto list = scan;
      sortList(list, mode, direction, dir.str());
      EXPECT_EQ(names(list), want);
    }
  }
}

}  // namespace
}  // namespace lumika
