/*
 * Tests for reloadAfterChange, which forgets the displayed photo and, when asked to rescan the
 * folder it came from, reruns the scan and shows the photo at the kept position. RecordingView
 * logs each view call as text, so a test checks both which calls came and their order. In every
 * case the three clearing calls come first. Only a rescan adds the busy cursor, the strip redraw,
 * a showPhoto when any photos remain, and the idle cursor.
 */
#include "core/library/reload_after_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumika {
namespace {

// Records every ReloadView call in order, including the index passed to showPhoto and busy or idle
// for the cursor.
class RecordingView : public ReloadView {
 public:
  void hideCommentImages() override { calls.push_back("hideComments"); }
  void clearHistogram() override { calls.push_back("clearHistogram"); }
  void clearView() override { calls.push_back("clearView"); }
  void redrawStrips() override { calls.push_back("redrawStrips"); }
  void showPhoto(int index) override { calls.push_back("show " + std::to_string(index)); }
  void setBusyCursor(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
  std::vector<std::string> calls;
};

// A list of n photos in /f, as a rescan would leave it (position 1).
void fill(PhotoList& list, int n) {
  list.clear();
  for (int i = 0; i < n; ++i) list.append({"p" + std::to_string(i) + ".jpg", "", false, false, 0});
  list.position = 1;
}

TEST(ReloadAfterChange, KeepsThePositionWithinTheNewCount) {
  struct Case {
    int before, countAfter, position;
    std::vector<std::string> tail;
  } cases[] = {
      {3, 5, 3, {"redrawStrips", "show 3", "idle"}},
      {5, 4, 4, {"redrawStrips", "show 4", "idle"}},  // the last photo was deleted
      {2, 0, 1, {"redrawStrips", "idle"}},            // nothing left: the scan's position
  };
  for (const Case& c : cases) {
    PhotoList list;
    list.currentFolder = "/f";
    // The kept position is also stored for folder slot 2, which the test reads back through
    // slotPosition[2].
    list.folderSlot = 2;
    fill(list, 5);
    // The old position is clamped to the new count: 3 of 5 stays 3, and 5 with 4 left becomes 4.
    // With 0 left, the scan's own position 1 stays and nothing is shown.
    list.position = c.before;
    DisplayedPhoto displayed{.fileName = "p1.jpg", .folder = "/f", .listIndex = 2};
    RecordingView view;
    int scans = 0;
    reloadAfterChange(list, true, displayed, view, [&] {
      ++scans;
      // The scan callback stands in for the rescan and refills the list with the case's new count.
      fill(list, c.countAfter);
    });
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(list.position, c.position);
    EXPECT_EQ(list.slotPosition[2], c.position);
    EXPECT_TRUE(displayed.fileName.empty());
    std::vector<std::string> expected = {"hideComments", "clearHistogram", "clearView", "busy"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(view.calls, expected) << c.before << " " << c.countAfter;
  }
}

TEST(ReloadAfterChange, OnlyClearsWithoutRescanOrForAnotherFolder) {
  for (bool rescan : {false, true}) {
    PhotoList list;
    list.currentFolder = "/f";
    fill(list, 3);
    list.position = 3;
    DisplayedPhoto displayed{
        .fileName = "p1.jpg", .folder = rescan ? "/other" : "/f", .listIndex = 2};
    RecordingView view;
    bool scanned = false;
    reloadAfterChange(list, rescan, displayed, view, [&] { scanned = true; });
    EXPECT_FALSE(scanned);
    EXPECT_EQ(list.position, 3);
    EXPECT_FALSE(displayed.shown());
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"hideComments", "clearHistogram", "clearView"}));
  }
}

}  // namespace
}  // namespace lumika
