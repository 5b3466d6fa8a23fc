#include "core/thumbs/strip_model.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "core/thumbs/name_tag.h"

namespace lumika {
namespace {

PhotoList listOf(int count, int position) {
  PhotoList list;
  for (int i = 1; i <= count; ++i) list.append({"p" + std::to_string(i) + ".jpg"});
  list.position = position;
  return list;
}

// The entries of slots 1..last, 0 where the slot stays grey.
std::vector<int> shown(const PhotoList& list, int direction, int last) {
  std::vector<int> out;
  for (int s = 1; s <= last; ++s)
    out.push_back(slotHasPhoto(list, s, direction) ? slotEntry(list.position, s, direction) : 0);
  return out;
}

TEST(StripSlots, MainStripShowsTheNeighboursOfThePositionInEitherDirection) {
  struct Case {
    int count, position, direction;
    std::vector<int> slots;
  } cases[] = {
      {3, 1, 1, {0, 0, 0, 1, 2, 3, 0, 0}},   // three photos after a scan, left to right
      {3, 3, -1, {0, 0, 1, 2, 3, 0, 0, 0}},  // after a right-to-left scan: last in slot 5
      {20, 10, 1, {7, 8, 9, 10, 11, 12, 13, 14}}, {20, 10, -1, {6, 7, 8, 9, 10, 11, 12, 13}},
      {0, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}},        {0, 0, -1, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PhotoList list = listOf(c.count, c.position);
    EXPECT_EQ(shown(list, c.direction, 8), c.slots)
        << c.count << " photos, position " << c.position << ", direction " << c.direction;
    // The frame surrounds the slot of the position.
    EXPECT_EQ(slotEntry(c.position, selectedSlot(c.direction), c.direction), c.position);
  }
  EXPECT_EQ(selectionFrameLeft(1), 278);
  EXPECT_EQ(selectionFrameLeft(-1), 363);
  EXPECT_EQ(selectionFrameLeft(1), slotPlace(4).left - 2);
  EXPECT_EQ(selectionFrameLeft(-1), slotPlace(5).left - 2);
}

TEST(StripSlots, AnEntryWithoutANameStaysGrey) {
  PhotoList list = listOf(5, 3);
  list.entry(4).name.clear();
  EXPECT_EQ(shown(list, 1, 8), (std::vector<int>{0, 1, 2, 3, 0, 5, 0, 0}));
}

TEST(StripSlots, WideWindowContinuesTheStripInRowsOfEight) {
  EXPECT_EQ(slotPlace(1), (SlotPlace{25, 5}));
  EXPECT_EQ(slotPlace(8), (SlotPlace{620, 5}));
  EXPECT_EQ(slotPlace(9), (SlotPlace{4, 4}));
  EXPECT_EQ(slotPlace(16), (SlotPlace{599, 4}));
  EXPECT_EQ(slotPlace(17), (SlotPlace{4, 69}));
  EXPECT_EQ(slotPlace(47), (SlotPlace{514, 264}));  // the fifth row has seven slots
  EXPECT_EQ(slotEntry(10, 9, 1), 15);
  EXPECT_EQ(slotEntry(10, 47, -1), 52);
}

TEST(StripSlots, PaintOrderFollowsTheScroll) {
  EXPECT_EQ(paintOrder(1, false), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(paintOrder(-1, false), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
  const std::vector<int> right = paintOrder(1, true);
  ASSERT_EQ(right.size(), 47u);
  EXPECT_EQ(right[8], 9);
  EXPECT_EQ(right.back(), 47);
  const std::vector<int> left = paintOrder(-1, true);
  EXPECT_EQ(left.front(), 47);
  EXPECT_EQ(left[38], 9);
  EXPECT_EQ(left[39], 8);
  EXPECT_EQ(left.back(), 1);
}

TEST(StripSteps, ScrollingStopsAtTheEnds) {
  struct Case {
    int position, count, n, direction;
    bool wide;
    std::optional<int> target;
  } cases[] = {
      {1, 20, 1, 1, false, 2},
      {1, 20, 8, 1, false, 9},
      {15, 20, 8, 1, false, 20},  // clipped to the last photo
      {20, 20, 1, 1, false, std::nullopt},
      {1, 1, 1, 1, false, std::nullopt},  // a single photo never scrolls
      {1, 0, 8, 1, false, std::nullopt},
      // The wide window's buttons stop with the last photo in slot 46.
      {1, 100, 39, 1, true, 40},
      {40, 100, 39, 1, true, 58},
      {58, 100, 39, 1, true, std::nullopt},
      {70, 100, 39, 1, true, std::nullopt},  // already beyond: not moved back
      {40, 100, 39, -1, true, 59},
      {1, 30, 39, 1, true, std::nullopt},  // fewer photos than the window holds
      // Keys and page steps keep the full limit while the wide window is open.
      {70, 100, 8, 1, true, 78},
      {99, 100, 1, 1, true, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stepRightTarget(c.position, c.count, c.n, c.direction, c.wide), c.target)
        << "position " << c.position << " count " << c.count << " n " << c.n;

  EXPECT_EQ(stepLeftTarget(10, 8), 2);
  EXPECT_EQ(stepLeftTarget(5, 8), 1);
  EXPECT_EQ(stepLeftTarget(1, 1), std::nullopt);
  EXPECT_EQ(stepLeftTarget(0, 1), std::nullopt);  // empty list in direction -1
  EXPECT_EQ(toFirstTarget(7), 1);
  EXPECT_EQ(toFirstTarget(1), std::nullopt);
  EXPECT_EQ(toLastTarget(7, 20), 20);
  EXPECT_EQ(toLastTarget(20, 20), std::nullopt);
  EXPECT_EQ(toLastTarget(1, 1), std::nullopt);
  EXPECT_EQ(toLastWideTarget(1, 100, 1), 58);
  EXPECT_EQ(toLastWideTarget(1, 100, -1), 59);
  EXPECT_EQ(toLastWideTarget(58, 100, 1), std::nullopt);
  EXPECT_EQ(toLastWideTarget(1, 40, 1), std::nullopt);
}

TEST(StripSteps, LastFullPageOfTheWideWindowPutsTheLastPhotoInSlot46) {
  for (int direction : {1, -1}) {
    const int count = 100;
    const PhotoList list = listOf(count, *toLastWideTarget(1, count, direction));
    EXPECT_TRUE(slotHasPhoto(list, 46, direction));
    EXPECT_EQ(slotEntry(list.position, 46, direction), count);
    EXPECT_FALSE(slotHasPhoto(list, 47, direction));
  }
}

TEST(PhotoSteps, NextAndPreviousMoveTheSelectionWhenTheViewShowsIt) {
  struct Case {
    const char* what;
    int count, position, direction, panorama, shift;
    std::string displayed;
    bool next;
    PhotoStep expected;
  } cases[] = {
      {"next", 5, 2, 1, 0, 0, "p2.jpg", true, {true, 3, true}},
      {"next at the end", 5, 5, 1, 0, 0, "p5.jpg", true, {false, 5, false}},
      {"view behind the selection catches up", 5, 2, 1, 0, 0, "p1.jpg", true, {false, 2, true}},
      {"nothing displayed", 5, 2, 1, 0, 0, "", true, {false, 2, true}},
      {"two-photo panorama steps by two", 6, 1, 1, 1, 0, "p1.jpg", true, {true, 3, true}},
      {"Shift steps by one", 6, 1, 1, 1, 1, "p1.jpg", true, {true, 2, true}},
      {"four-photo group never passes the count", 5, 3, 1, 3, 0, "p3.jpg", true, {true, 5, true}},
      // In direction -1 the group ends at the selection: the view shows p3 for position 4.
      {"group start in direction -1", 6, 4, -1, 1, 0, "p3.jpg", true, {true, 6, true}},
      {"group start in direction -1, view elsewhere",
       6,
       4,
       -1,
       1,
       0,
       "p4.jpg",
       true,
       {false, 4, true}},
      {"previous", 5, 3, 1, 0, 0, "p3.jpg", false, {true, 2, true}},
      {"previous at the start", 5, 1, 1, 0, 0, "p1.jpg", false, {false, 1, false}},
      {"previous panorama never below 1", 5, 3, 1, 3, 0, "p3.jpg", false, {true, 1, true}},
      {"empty list", 0, 0, -1, 0, 0, "", true, {false, 0, false}},
  };
  for (const Case& c : cases) {
    const PhotoList list = listOf(c.count, c.position);
    const PhotoStepInput in{&list, c.displayed, c.direction, c.panorama, c.shift};
    EXPECT_EQ(c.next ? nextPhotoStep(in) : previousPhotoStep(in), c.expected) << c.what;
  }
}

// Every character 7 pixels wide.
int sevenPerChar(const std::string& s) { return 7 * static_cast<int>(utf8Length(s)); }

TEST(NameTags, LumikaFileShowsTheSourceNameAndItsOwnExtension) {
  const NameTag tag =
      makeNameTag("/pics/photo_jpg-002.lmk", slotPlace(4).left, 5, false, sevenPerChar);
  EXPECT_EQ(tag.name, "photo");
  EXPECT_EQ(tag.extension, "jpg-002.lmk");
  EXPECT_EQ(tag.labelWidth, 76);
  EXPECT_EQ(tag.labelLeft, 280 - 76 + 78);
  EXPECT_EQ(tag.labelTop, 7);
  EXPECT_EQ(tag.boxLeft, 75 - 66);
  EXPECT_EQ(tag.textX, 76 - 66);

  const NameTag plain = makeNameTag("/pics/IMG_0001.JPG", 4, 4, true, sevenPerChar);
  EXPECT_EQ(plain.name, "IMG_0001");
  EXPECT_EQ(plain.extension, ".JPG");  // as written
  EXPECT_EQ(plain.boxLeft, 51);

  // A name copied from an old Japanese disk is CP932 bytes; the tag shows it as text.
  const NameTag cp932 = makeNameTag("/pics/\x8E\xCA\x90\x5E.jpg", 4, 4, true, sevenPerChar);
  EXPECT_EQ(cp932.name, "写真");
}

TEST(NameTags, LongNamesWidenTheLabelToTheLeftButNotPastTheButtons) {
  // 10 characters = 70 pixels: not wider than 70, the standard width.
  EXPECT_EQ(makeNameTag("/a/abcdefghij.jpg", 280, 5, false, sevenPerChar).labelWidth, 76);
  const NameTag wider = makeNameTag("/a/abcdefghijk.jpg", 280, 5, false, sevenPerChar);
  EXPECT_EQ(wider.labelWidth, 82);
  EXPECT_EQ(wider.labelLeft, 280 - 82 + 78);
  // On the first slot a long label is held at x = 21 on the main strip, 0 in the wide window.
  const std::string longName = "/a/" + std::string(30, 'n') + ".jpg";
  EXPECT_EQ(makeNameTag(longName, slotPlace(1).left, 5, false, sevenPerChar).labelLeft, 21);
  EXPECT_EQ(makeNameTag(longName, slotPlace(9).left, 4, true, sevenPerChar).labelLeft, 0);
}

TEST(NameTags, ExtensionBoxHoldsAtMostTwelveCharacters) {
  const NameTag tag = makeNameTag("/a/x_jpeg-000000000123.lmk", 25, 5, false, sevenPerChar);
  EXPECT_EQ(tag.extension, "jpeg-0000000");
  EXPECT_EQ(tag.boxLeft, 75 - 72);
}

}  // namespace
}  // namespace lumika
