/*
 * Tests PhotoNavigator on a ten-photo list by recording each notification it raises through its
 * moved, showing, show and shown hooks, in order. Each test checks both the list position and that
 * sequence. The tests cover stepping next and previous, scrolling to the ends, and choosing an
 * entry directly.
 */
#include "core/thumbs/photo_navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumika {
namespace {

// A navigator over ten photos that records what it tells, in order.
struct Rig {
  PhotoList list;
  DisplayedPhoto displayed;
  int direction = 1;
  int panorama = 0;
  // The direction and panorama lambdas read the rig's fields each time they are called, so a test
  // can change them after construction. list and displayed are declared above nav so they already
  // exist when nav binds to them.
  PhotoNavigator nav{list, displayed, [this] { return direction; }, [this] { return panorama; }};
  std::vector<std::string> told;
  // The subscriptions are members so the hooks stay attached for the rig's lifetime. They are
  // declared after nav and told because their initializers use both.
  HookSubscription subs[4] = {
      nav.moved.subscribe([this](int dir, bool follow) {
        told.push_back("moved " + std::to_string(dir) + (follow ? " follow" : ""));
      }),
      nav.showing.subscribe([this](bool quiet) { told.push_back(quiet ? "showing quiet" : "showing"); }),
      nav.show.subscribe([this](int index) {
        told.push_back("show " + std::to_string(index));
        // Setting the displayed name plays the view's part, so the navigator's next call sees the
        // selection on screen.
        displayed.fileName = list.entry(index).name;
      }),
      nav.shown.subscribe([this](bool) { told.push_back("shown"); })};

  explicit Rig(int position) {
    for (int i = 1; i <= 10; ++i) list.append({"p" + std::to_string(i) + ".jpg"});
    list.position = position;
  }
};

TEST(PhotoNavigatorTest, NextPhotoShowsTheSelectionFirstAndThenMovesIt) {
  Rig r(3);
  r.nav.nextPhoto(0, false);  // nothing shown yet: the view catches up with the selection
  EXPECT_EQ(r.list.position, 3);
  // With true, the showing notification is marked quiet, and because p3 is now displayed the
  // selection moves before the show.
  r.nav.nextPhoto(0, true);
  EXPECT_EQ(r.list.position, 4);
  EXPECT_EQ(r.told, (std::vector<std::string>{"showing", "show 3", "shown", "moved 1",
                                              "showing quiet", "show 4", "shown"}));
  r.told.clear();
  // p4 is displayed, so previousPhoto moves first: moved -1 comes before the show of entry 3.
  r.nav.previousPhoto(0, false);
  EXPECT_EQ(r.told, (std::vector<std::string>{"moved -1", "showing", "show 3", "shown"}));
}

TEST(PhotoNavigatorTest, ScrollsMoveWithinTheListAndTellNothingAtItsEnds) {
  Rig r(1);
  // At position 1, toFirst and stepBack return false and raise nothing, as the empty record
  // confirms.
  EXPECT_FALSE(r.nav.toFirst());
  EXPECT_FALSE(r.nav.stepBack(1));
  EXPECT_TRUE(r.told.empty());
  // Each successful scroll raises one moved with follow set; the toLast that fails at the end adds
  // none.
  EXPECT_TRUE(r.nav.stepForward(8, false));
  EXPECT_TRUE(r.nav.toLast());
  const int last = r.list.position;
  EXPECT_FALSE(r.nav.toLast());
  EXPECT_TRUE(r.nav.toFirst());
  EXPECT_EQ(r.list.position, 1);
  EXPECT_GT(last, 1);
  EXPECT_EQ(r.told,
            (std::vector<std::string>{"moved 1 follow", "moved 1 follow", "moved -1 follow"}));
}

TEST(PhotoNavigatorTest, AChosenEntryBecomesThePositionAndIsShownWithoutThePointer) {
  Rig r(6);
  // select raises moved with the sign of the change (6 to 2 is -1, 2 to 9 is +1), then show, with
  // no showing or shown.
  r.nav.select(2);
  r.nav.select(9);
  EXPECT_EQ(r.list.position, 9);
  EXPECT_EQ(r.told,
            (std::vector<std::string>{"moved -1", "show 2", "moved 1", "show 9"}));
}

}  // namespace
}  // namespace lumika
