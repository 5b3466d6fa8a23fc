/*
 * Tests the favorites window's pure helpers: paging targets over 1-based entry numbers, revealing
 * an entry, selection on the shown page, the key-to-action table, the removal question, and
 * name-tag texts and placement. Each test is a table or a few direct calls with the expected
 * values.
 */
#include "core/favorites/favorites_page.h"

#include <gtest/gtest.h>

#include <Qt>

#include "core/thumbs/name_tag.h"

namespace lumika {
namespace {

// Builds n entries named p1.jpg through pn.jpg, so entry number i is named "p" followed by i.
std::vector<FavoriteEntry> entries(int n) {
  std::vector<FavoriteEntry> list(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    list[static_cast<size_t>(i)].name = "p" + std::to_string(i + 1) + ".jpg";
  return list;
}

struct Step {
  int first, count, slotCount, n;
  std::optional<int> forward, back;
};

// With 100 favorites and 47 slots, the last page starts at 55: entries 55 to 100 fill 46 slots and
// leave one empty. So a forward step from 48 stops at 55 instead of 95. With 47 favorites the last
// page starts at 2. With 46 or fewer there is nothing to page. From 53, a step of 6 forward is
// held to 55, and from 3 a step back is held to 1.
TEST(FavoritesPage, PagingStopsSoThatTheLastPageEndsWithOneEmptySlot) {
  const Step steps[] = {
      {1, 100, 47, 47, 48, std::nullopt},  // the first page forward
      {48, 100, 47, 47, 55, 1},            // the step before the end stops at 55
      {55, 100, 47, 47, std::nullopt, 8},  // the last page: no further
      {1, 100, 47, 6, 7, std::nullopt},    // a row
      {53, 100, 47, 6, 55, 47},
      {3, 100, 47, 6, 9, 1},                       // back never goes before 1
      {1, 1, 47, 47, std::nullopt, std::nullopt},  // one favorite cannot be paged
      {1, 0, 47, 47, std::nullopt, std::nullopt},
      {1, 46, 47, 47, std::nullopt, std::nullopt},  // all on the first page
      {1, 47, 47, 47, 2, std::nullopt},             // 47 on 47 slots: one step shows the empty slot
      {1, 2, 35, 35, std::nullopt, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "first " << s.first << " count " << s.count << " n " << s.n);
    EXPECT_EQ(pageForwardTarget(s.first, s.count, s.slotCount, s.n), s.forward);
    EXPECT_EQ(pageBackTarget(s.first, s.n), s.back);
  }
}

// lastPageTarget uses the same start of 55, and it gives nullopt when the page is already there or
// when paging is impossible. firstPageTarget gives nullopt at 1.
TEST(FavoritesPage, FirstAndLastPage) {
  EXPECT_EQ(lastPageTarget(1, 100, 47), 55);
  EXPECT_EQ(lastPageTarget(55, 100, 47), std::nullopt);
  EXPECT_EQ(lastPageTarget(1, 1, 47), std::nullopt);
  EXPECT_EQ(lastPageTarget(1, 47, 47), 2);
  EXPECT_EQ(firstPageTarget(55), 1);
  EXPECT_EQ(firstPageTarget(1), std::nullopt);
}

// Entry 100 with 47 slots is revealed by showing from 54, since 54 + 47 - 1 = 100 puts it in the
// last slot. Entries up to 47 need no move from 1. entryOfKey matches the key's last component
// exactly against the names and gives the 1-based number of the first match, or 0 for none.
TEST(FavoritesPage, AFavoriteBeyondTheFirstPageIsShownInTheLastSlot) {
  EXPECT_EQ(firstShownToReveal(47, 47), 1);
  EXPECT_EQ(firstShownToReveal(48, 47), 2);
  EXPECT_EQ(firstShownToReveal(100, 47), 54);
  EXPECT_EQ(entryOfSlot(54, 47), 100);

  std::vector<FavoriteEntry> list = entries(3);
  list[1].name = "same.jpg";
  list[2].name = "same.jpg";
  EXPECT_EQ(entryOfKey(list, "trip\\2024\\same.jpg"), 2);  // the first of equal names
  EXPECT_EQ(entryOfKey(list, "p1.jpg"), 1);
  EXPECT_EQ(entryOfKey(list, "trip\\P1.jpg"), 0);  // names compare exactly
  EXPECT_EQ(entryOfKey(list, ""), 0);
}

// Page entries run from first to the lesser of first + slots - 1 and count, so from 9 the page
// holds only 9 and 10. The selection helpers touch only that range, and clearSelection clears
// every entry.
TEST(FavoritesPage, SelectionOfThePage) {
  std::vector<FavoriteEntry> list = entries(10);
  // The page of 4 slots from entry 5 holds 5..8; the last page may be short.
  EXPECT_EQ(pageEntries(5, 10, 4), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(pageEntries(9, 10, 4), (std::vector<int>{9, 10}));

  list[0].selected = true;  // off the page
  list[6].selected = true;
  EXPECT_EQ(selectedOnPage(list, 5, 4), (std::vector<int>{7}));
  EXPECT_FALSE(allSelectedOnPage(list, 5, 4));
  selectPage(list, 5, 4);
  EXPECT_TRUE(allSelectedOnPage(list, 5, 4));
  EXPECT_EQ(selectedOnPage(list, 5, 4), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_FALSE(list[8].selected);
  clearPageSelection(list, 5, 4);
  EXPECT_TRUE(selectedOnPage(list, 5, 4).empty());
  EXPECT_TRUE(list[0].selected);  // only the page's marks go
  clearSelection(list);
  EXPECT_FALSE(list[0].selected);
}

// Letter keys and arrows reach the same actions. Ctrl turns A into page select and Left/Right into
// first/last page. Up and Down act only with a modifier, and Ctrl+B closes while B alone does
// nothing.
TEST(FavoritesPage, KeyTable) {
  using A = FavoritesKeyAction;
  struct Row {
    int key;
    bool shift, ctrl;
    A action;
  } rows[] = {
      {Qt::Key_A, false, true, A::kToggleSelectPage},
      {Qt::Key_A, true, true, A::kToggleSelectPage},
      {Qt::Key_A, false, false, A::kPageBack},
      {Qt::Key_A, true, false, A::kPageBack},
      {Qt::Key_Left, true, false, A::kPageBack},
      {Qt::Key_S, false, false, A::kPageForward},
      {Qt::Key_Right, true, false, A::kPageForward},
      {Qt::Key_F, false, false, A::kRowBack},
      {Qt::Key_Left, false, false, A::kRowBack},
      {Qt::Key_G, false, false, A::kRowForward},
      {Qt::Key_Right, false, false, A::kRowForward},
      {Qt::Key_Q, false, false, A::kFirstPage},
      {Qt::Key_Left, false, true, A::kFirstPage},
      {Qt::Key_Left, true, true, A::kFirstPage},
      {Qt::Key_W, false, false, A::kLastPage},
      {Qt::Key_Right, false, true, A::kLastPage},
      {Qt::Key_E, false, false, A::kPreviousFolder},
      {Qt::Key_Up, true, false, A::kPreviousFolder},
      {Qt::Key_Up, false, true, A::kPreviousFolder},
      {Qt::Key_Up, false, false, A::kNone},
      {Qt::Key_D, false, false, A::kNextFolder},
      {Qt::Key_Down, true, false, A::kNextFolder},
      {Qt::Key_Down, false, false, A::kNone},
      {Qt::Key_Escape, false, false, A::kClose},
      {Qt::Key_B, false, true, A::kClose},
      {Qt::Key_B, false, false, A::kNone},
      {Qt::Key_Delete, false, false, A::kRemove},
      {Qt::Key_F2, false, false, A::kRename},
      {Qt::Key_F5, false, false, A::kRefresh},
      {Qt::Key_Return, false, false, A::kNone},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << "key " << r.key << " shift " << r.shift << " ctrl " << r.ctrl);
    EXPECT_EQ(favoritesKeyAction(r.key, r.shift, r.ctrl), r.action);
  }
}

// Counts 2 to 9 are written with full-width digits, and 10 and above with ASCII digits.
TEST(FavoritesPage, RemoveQuestionWritesSmallCountsFullWidth) {
  EXPECT_EQ(removeSeveralQuestion(2), "選択した２枚の写真をお気に入りから外します。");
  EXPECT_EQ(removeSeveralQuestion(9), "選択した９枚の写真をお気に入りから外します。");
  EXPECT_EQ(removeSeveralQuestion(10), "選択した10枚の写真をお気に入りから外します。");
  EXPECT_EQ(removeSeveralQuestion(47), "選択した47枚の写真をお気に入りから外します。");
}

TEST(FavoritesPage, NameTagTextsComeFromTheFavoritesOwnName) {
  struct Row {
    const char* name;
    const char* text;
    const char* extension;
  } rows[] = {
      {"IMG_0001.JPG", "IMG_0001", ".JPG"},
      {"海の写真.jpeg", "海の写真", ".jpeg"},
      {"noext", "noext", ""},
      {"IMG_0001_jpg-002.lmk", "IMG_0001_jpg-002", "jpg-002.lmk"},
      {"IMG_0001_jpg-002.LMK", "IMG_0001_jpg-002", "jpg-002.LMK"},
      {"a.tar.verylongextension", "a.tar", ".verylongext"},  // at most 12 characters
  };
  for (const Row& r : rows) {
    const FavoriteTagTexts t = favoriteTagTexts(r.name);
    EXPECT_EQ(t.name, r.text) << r.name;
    EXPECT_EQ(t.extension, r.extension) << r.name;
  }
}

TEST(FavoritesPage, NameTagOfTheFavoritesWindowMayStartAtTheLeftEdge) {
  // Each measuring function returns w for any text, so label sizes depend only on the number
  // passed.
  const auto width = [](int w) { return [w](const std::string&) { return w; }; };
  // A short name: 76 wide, right edge two pixels past the slot's.
  NameTag tag = placeNameTag("a", ".jpg", 89, 69, 0, width(30));
  // With text 30 wide, the label is 76 wide, its left is 91 and its top is two below the 69
  // passed.
  EXPECT_EQ(tag.labelWidth, 76);
  EXPECT_EQ(tag.labelLeft, 89 - 76 + 78);
  EXPECT_EQ(tag.labelTop, 71);
  EXPECT_EQ(tag.boxLeft, 75 - 6 * 4);
  // A long name over the first column stops at 0 (the main strip stops at 21).
  tag = placeNameTag("long", "", 4, 4, 0, width(200));
  // A label of 205 wide would start left of the window, so it is held at 0.
  EXPECT_EQ(tag.labelWidth, 205);
  EXPECT_EQ(tag.labelLeft, 0);
}

}  // namespace
}  // namespace lumika
