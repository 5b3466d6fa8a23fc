/*
 * Tests drive Slideshow::RunSlideshow against a fake host and a fake clock. The clock runs
 * callbacks registered with clock.at at a given elapsed millisecond, and the host records each
 * reveal in host.log as "reveal <name> @<ms>". SetUp links the host back to the show and sets a
 * 5-second interval with neither repeat nor next folder. Each test then lays out folders and what
 * is on screen, runs the show until it returns, and checks the log, elapsed time, list position
 * and the host state left behind.
 */
#include "core/slideshow/slideshow_engine.h"

#include <gtest/gtest.h>

#include "core/slideshow/slide_texts.h"
#include "fake_slide_host.h"

namespace lumika {
namespace {

using Log = std::vector<std::string>;

// The clock starts a few seconds before its counter wraps, so that every show below runs
// across the wrap.
constexpr uint32_t kStartTick = 0xFFFFF000u;

// Members are built in declaration order, so list, displayed, settings and clock must stay above
// host and show, which are constructed holding references to them.
class SlideshowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done here rather than in a member initializer because show is declared after host and does
    // not exist yet when host is built.
    host.setShow(&show);
    // With 5 seconds the first reveal comes at 1000 ms and the next at 6000 ms, and a three-photo
    // show ends at 11000 ms.
    settings.slideInterval = 5;
    settings.slideRepeat = 0;
    settings.slideNextFolder = 0;
  }
  void oneFolder(std::vector<std::string> names) {
    host.folders = {{"/p", 0, std::move(names)}};
    host.openFolder(0);
  }
  // The state every finished or stopped show must leave: the app ready, nothing inhibited, the
  // "finish" cursor, an empty frame and no running, waiting or transition flag.
  void expectRestored() {
    EXPECT_TRUE(host.appReady);
    EXPECT_FALSE(host.inhibited);
    EXPECT_EQ(host.cursor, "finish");
    EXPECT_TRUE(show.SlideFrame.empty());
    EXPECT_FALSE(show.SlideRunning || show.SlideWaiting || show.SlideInTransition);
  }

  PhotoList list;
  DisplayedPhoto displayed;
  AppSettings settings;
  FakeSlideClock clock{kStartTick};
  FakeSlideHost host{list, displayed, settings, clock};
  Slideshow show{list, displayed, settings, host, clock};
};

// A single photo has nothing to reveal, so the show only holds it for the first second and the log
// stays empty.
TEST_F(SlideshowRun, OnePhotoOnScreenEndsAfterTheFirstSecondWithoutATransition) {
  oneFolder({"a"});
  host.showOnScreen(1);
  show.RunSlideshow();
  EXPECT_EQ(host.log, Log{});
  EXPECT_EQ(clock.elapsed(), 1000u);
  EXPECT_EQ(host.screenName(), "a");
  expectRestored();
}

TEST_F(SlideshowRun, KeepsThePhotoOnScreenOneSecondThenRevealsEachAfterTheInterval) {
  oneFolder({"a", "b", "c"});
  host.showOnScreen(1);
  std::string aheadInWait;
  // 3000 ms falls inside the wait between b's reveal at 1000 and c's at 6000, so c must already
  // sit in the frame while the input inhibit and caption are in place.
  clock.at(3000, [&] {
    EXPECT_TRUE(host.inhibited);
    EXPECT_FALSE(host.appReady);
    EXPECT_EQ(host.caption, kSlideRunCaption);
    aheadInWait = host.frameName();
  });
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal b @1000", "reveal c @6000"}));
  EXPECT_EQ(aheadInWait, "c") << "the next photo is rendered before the wait ends";
  // The last photo stays for one interval.
  EXPECT_EQ(clock.elapsed(), 11000u);
  // The end of the list puts the position back to the start; the last photo stays on screen.
  EXPECT_EQ(list.position, 1);
  EXPECT_EQ(host.screenName(), "c");
  EXPECT_EQ(host.pointer, "end");
  expectRestored();
}

// No showOnScreen call: the screen is black, so the log starts with "blank" and the photo at
// position 2, b, is the first one revealed.
TEST_F(SlideshowRun, StartsFromBlackWhenTheViewDoesNotShowThePhotoAtThePosition) {
  oneFolder({"a", "b", "c"});
  list.setPosition(2);  // nothing displayed
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"blank", "reveal b @1000", "reveal c @6000"}));
}

// Position and displayed name both point at a, but the full screen is black; the log still shows
// no "blank", and the first reveal is b.
TEST_F(SlideshowRun, FullScreenFromTheCursorRevealsThePhotoAfterTheOneAtThePosition) {
  oneFolder({"a", "b"});
  host.full = true;
  displayed.folder = "/p";
  displayed.fileName = "a";  // shown in the main window; the full screen is black
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal b @1000"}));
}

// Starting on c at index 3 and stepping down gives b at 1000 ms and a at 6000 ms; the end puts the
// position back to 3, not 1.
TEST_F(SlideshowRun, DirectionBackwardsRunsFromHigherToLowerIndexes) {
  settings.stripDirection = -1;
  oneFolder({"a", "b", "c"});
  host.showOnScreen(3);
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal b @1000", "reveal a @6000"}));
  EXPECT_EQ(list.position, 3) << "the start of a backwards show is the last index";
}

TEST_F(SlideshowRun, ForwardKeySkipsTheWaitAndAStopReturnsToThePhotoOnScreen) {
  oneFolder({"a", "b", "c", "d"});
  host.showOnScreen(1);
  // The skip at 3000 ms brings c's reveal forward from 6000 to 3000; d is then rendered ahead, and
  // the stop at 4000 ms ends the show right there.
  clock.at(3000, [&] { show.skipWait(); });
  clock.at(4000, [&] { show.stopByInput(); });
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal b @1000", "reveal c @3000"}));
  // d was rendered ahead; the show goes back to c, on the screen.
  EXPECT_EQ(list.position, 3);
  EXPECT_EQ(host.screenName(), "c");
  EXPECT_EQ(host.caption, kSlideStopCaption);
  EXPECT_EQ(host.status, kSlideStopStatus);
  EXPECT_EQ(clock.elapsed(), 4000u);
  expectRestored();
}

TEST_F(SlideshowRun, AStopInFullScreenShowsTheHourglassInTheCentreAndLeavesTheCaption) {
  oneFolder({"a", "b"});
  host.full = true;
  host.showOnScreen(1);
  // 500 ms is still inside the first second, before b has been revealed, so a stays and the
  // position stays 1.
  clock.at(500, [&] { show.stopByInput(); });
  show.RunSlideshow();
  EXPECT_EQ(host.pointer, "stop");
  EXPECT_EQ(host.caption, "");
  EXPECT_EQ(host.screenName(), "a");
  EXPECT_EQ(list.position, 1);
}

TEST_F(SlideshowRun, AStopDuringATransitionKeepsTheNewPhoto) {
  oneFolder({"a", "b", "c"});
  host.showOnScreen(1);
  // onRefresh runs inside the first transition, at 1000 ms, so the stop lands after b has replaced
  // a and the show ends at once.
  host.onRefresh = [&] { show.stopByInput(); };
  show.RunSlideshow();
  EXPECT_EQ(host.screenName(), "b");
  EXPECT_EQ(list.position, 2);
  EXPECT_EQ(clock.elapsed(), 1000u);
  expectRestored();
}

TEST_F(SlideshowRun, ForwardKeysDoNothingDuringATransition) {
  oneFolder({"a", "b", "c"});
  host.showOnScreen(1);
  // A skip inside the transition is ignored: the reveal times are the same as in the run without
  // any input.
  host.onRefresh = [&] { show.skipWait(); };
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal b @1000", "reveal c @6000"}));
}

TEST_F(SlideshowRun, AStopAfterAFolderChangeGoesBackToThePreviousFolder) {
  settings.slideNextFolder = 1;
  host.folders = {{"/r", 0, {"r1", "r2"}}, {"/r/s", 1, {"s1", "s2"}}};
  host.openFolder(0);
  host.showOnScreen(2);
  // With next folder on, the photo after r2 is s1 in the child folder; the stop returns the list
  // to /r at position 2.
  clock.at(500, [&] { show.stopByInput(); });  // s1 is rendered, r2 still on screen
  show.RunSlideshow();
  EXPECT_EQ(list.currentFolder, "/r");
  EXPECT_EQ(list.position, 2);
  EXPECT_EQ(host.screenName(), "r2");
}

// Only t1 is revealed, at 1000 ms; the show then holds it for one interval and ends at 6000 ms.
TEST_F(SlideshowRun, NextFolderEndsOnTheLastPhotoOfTheLastFolderAfterOneMoreInterval) {
  settings.slideNextFolder = 1;
  host.folders = {{"/r", 0, {"r1"}}, {"/r/s", 1, {}}, {"/r/t", 1, {"t1"}}};
  host.openFolder(0);
  host.showOnScreen(1);
  show.RunSlideshow();
  // The empty folder is passed over; the walk back at the root ends the show.
  EXPECT_EQ(host.log, (Log{"reveal t1 @1000"}));
  EXPECT_EQ(clock.elapsed(), 6000u);
  EXPECT_EQ(host.screenName(), "t1");
}

TEST_F(SlideshowRun, RepeatWithoutNextFolderWrapsWithinTheFolder) {
  settings.slideRepeat = 1;
  oneFolder({"a", "b"});
  host.showOnScreen(1);
  // b comes again at 11000 ms after the wrap; the stop at 12500 ms falls in the wait that follows.
  clock.at(12500, [&] { show.stopByInput(); });
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal b @1000", "reveal a @6000", "reveal b @11000"}));
  // a was rendered after the wrap; the stop goes back to b.
  EXPECT_EQ(list.position, 2);
  EXPECT_EQ(host.screenName(), "b");
}

TEST_F(SlideshowRun, RepeatWithNextFolderGoesRoundTheWholeTree) {
  settings.slideRepeat = 1;
  settings.slideNextFolder = 1;
  host.folders = {{"/r", 0, {"r1"}}, {"/r/s", 1, {"s1"}}};
  host.openFolder(0);
  host.showOnScreen(1);
  // The tree order s1, r1, s1 shows the walk going back to the root folder and round again; the
  // stop at 11500 ms ends it.
  clock.at(11500, [&] { show.stopByInput(); });
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal s1 @1000", "reveal r1 @6000", "reveal s1 @11000"}));
}

// One row of the parameterized empty-list test: the repeat and next-folder settings, whether a
// stop is scheduled, and the expected elapsed milliseconds.
struct EmptyCase {
  const char* name;
  int repeat, nextFolder;
  bool stopLater;     // the show runs on until the stop at 20 s
  uint64_t elapsed;   // when the show has ended
};

// Deriving from the fixture gives each case its own fresh list, host, clock and show.
class EmptyList : public SlideshowRun, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyList, EndsOrRunsWithoutAPhoto) {
  const EmptyCase& c = GetParam();
  settings.slideRepeat = c.repeat;
  settings.slideNextFolder = c.nextFolder;
  host.folders = {{"/r", 0, {}}, {"/r/s", 1, {}}};
  host.openFolder(0);
  // The case that expects 20000 ms ends only through this stop; the other cases end by themselves.
  if (c.stopLater) clock.at(20000, [&] { show.stopByInput(); });
  show.RunSlideshow();
  EXPECT_EQ(clock.elapsed(), c.elapsed);
  EXPECT_EQ(host.screenName(), "");
  EXPECT_EQ(list.position, 0);
  expectRestored();
}

// The last argument names each instance after its name field, so failures read as the case name.
INSTANTIATE_TEST_SUITE_P(
    SlideshowRun, EmptyList,
    ::testing::Values(EmptyCase{"EndsAfterTheFirstSecond", 0, 0, false, 1000},
                      EmptyCase{"RepeatRunsUntilStopped", 1, 0, true, 20000},
                      // A tree without any photo would be walked for ever.
                      EmptyCase{"RepeatThroughATreeWithoutPhotosEnds", 1, 1, false, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// b and c fail to load, so each reveal logs an empty name; the timing is the same as with good
// photos and the show still ends at 11000 ms.
TEST_F(SlideshowRun, PhotosThatFailToLoadShowBlackAndTheShowGoesOn) {
  oneFolder({"a", "b", "c"});
  host.showOnScreen(1);
  host.broken = {"b", "c"};
  show.RunSlideshow();
  EXPECT_EQ(host.log, (Log{"reveal  @1000", "reveal  @6000"}));
  EXPECT_EQ(clock.elapsed(), 11000u);
  expectRestored();
}

// The window shows the new photo after every effect, also after one that ends on a copy no
// refresh followed (a plain cut, the end of "out only").
TEST_F(SlideshowRun, EveryEffectLeavesTheWindowToldOfTheNewPhoto) {
  // Each pair sets slideTransition and fadeMode for one run of the same three-photo show.
  const std::pair<int, int> effects[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0},
                                         {3, 1}, {3, 2}, {3, 3}, {9, 0}};
  for (auto [effect, fadeMode] : effects) {
    SCOPED_TRACE(std::to_string(effect) + "/" + std::to_string(fadeMode));
    settings.slideTransition = effect;
    settings.fadeMode = fadeMode;
    oneFolder({"a", "b", "c"});
    host.showOnScreen(1);
    // host lives for the whole loop, so its record of reveals is cleared before each run;
    // oneFolder and showOnScreen set the list and screen up again.
    host.toldAtReveal.clear();
    show.RunSlideshow();
    EXPECT_EQ(host.screenName(), "c");
    // Two reveals (b and c), each of which must find the window already told of the new photo.
    EXPECT_EQ(host.toldAtReveal, (std::vector<bool>{true, true}));
  }
}

TEST_F(SlideshowRun, AnErrorDuringATransitionStillRestoresEverything) {
  oneFolder({"a", "b"});
  host.showOnScreen(1);
  // The fake's refresh throws during the first transition; the show must report it once and still
  // restore the host.
  host.throwOnRefresh = true;
  show.RunSlideshow();
  EXPECT_EQ(host.errors, Log{"スライドショーを続けられませんでした。\nthe screen went away"});
  expectRestored();
}

}  // namespace
}  // namespace lumika
