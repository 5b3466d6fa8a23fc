/*
 * Runs each slideshow transition through PlayTransition, with a Recorder standing in for the
 * window's refresh callback. The Recorder snapshots the screen at every pause and can ask to stop
 * at a chosen pause. PlayFast and PlayLiteral run the same choice on the same pictures with
 * shuffle seed 7, and PlayLiteral uses PlayTransitionReference. This lets ExpectSameRuns demand
 * equal pause kinds, snapshots, results and final screens. Other tests pin step counts per speed,
 * stopping, the star-sand shuffle, pictures of unequal size and the release of work memory.
 */
#include "core/slideshow/slide_transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "support/random_bitmap.h"
#include "support/reference/transition_reference.h"

namespace lumika {
namespace {

// Stands for the window: records what the screen picture looks like at every pause, and
// stops the show at pause number `stopAt` (from 0), as a key pressed meanwhile would.
struct Recorder {
  const Bitmap* screen = nullptr;
  int stopAt = -1;
  std::vector<TransitionPump> pumps;
  std::vector<Bitmap> shown;

  TransitionRefresh refresh() {
    // Returns false exactly at pause number stopAt. With -1 no pause matches, so the run plays to
    // its end.
    return [this](TransitionPump pump) {
      pumps.push_back(pump);
      // A copy, since the transition keeps drawing into the same screen picture.
      shown.push_back(*screen);
      return static_cast<int>(pumps.size()) - 1 != stopAt;
    };
  }
  // Counts only RepaintAndProcess pauses; ProcessOnly pauses are left out.
  int repaints() const {
    return static_cast<int>(
        std::count(pumps.begin(), pumps.end(), TransitionPump::RepaintAndProcess));
  }
};

struct Playback {
  Recorder recorder;
  Bitmap screen;
  bool completed = false;
};

Playback PlayFast(const TransitionChoice& choice, const Bitmap& old, const Bitmap& frame,
                  int stopAt = -1, TransitionWork* work = nullptr) {
  Playback run;
  run.screen = old;
  run.recorder.screen = &run.screen;
  run.recorder.stopAt = stopAt;
  // Used when the caller passes no TransitionWork. Passing one lets a test inspect the buffers
  // afterwards.
  TransitionWork ownWork;
  // The same seed as PlayLiteral, so both shuffle the star-sand pixels in the same order.
  std::mt19937 shuffle(7);
  run.completed = PlayTransition(choice, run.screen, frame, work ? *work : ownWork,
                                 run.recorder.refresh(), shuffle);
  return run;
}

Playback PlayLiteral(const TransitionChoice& choice, const Bitmap& old, const Bitmap& frame,
                     int stopAt = -1) {
  Playback run;
  run.screen = old;
  run.recorder.screen = &run.screen;
  run.recorder.stopAt = stopAt;
  Bitmap w1(1, 1), w2(1, 1);
  std::mt19937 shuffle(7);
  run.completed =
      PlayTransitionReference(choice, run.screen, frame, w1, w2, run.recorder.refresh(), shuffle);
  return run;
}

void ExpectSameRuns(const Playback& fast, const Playback& literal) {
  EXPECT_EQ(fast.completed, literal.completed);
  // ASSERT rather than EXPECT: each pause adds one snapshot, so equal pump lists keep the loop
  // below within both vectors.
  ASSERT_EQ(fast.recorder.pumps, literal.recorder.pumps);
  for (size_t i = 0; i < fast.recorder.shown.size(); ++i)
    ASSERT_TRUE(fast.recorder.shown[i].samePixels(literal.recorder.shown[i])) << "pause " << i;
  EXPECT_TRUE(fast.screen.samePixels(literal.screen));
}

TransitionChoice Effect(int effect) {
  TransitionChoice c;
  c.effect = effect;
  return c;
}
TransitionChoice StarSand(int speed) {
  TransitionChoice c = Effect(1);
  c.starSpeed = speed;
  return c;
}
TransitionChoice Wipe(int direction, int speed) {
  TransitionChoice c = Effect(2);
  c.wipeDirection = direction;
  c.wipeSpeed = speed;
  return c;
}
TransitionChoice Fade(int mode, int speed) {
  TransitionChoice c = Effect(3);
  c.fadeMode = mode;
  c.fadeSpeed = speed;
  return c;
}

// Every effect with every option, and values outside the lists.
std::vector<TransitionChoice> AllChoices() {
  // Effect 0 is a plain cut, as its zero pauses show; 4, -1, 9, 6, -2, 5 and 7 lie outside the
  // lists and must still finish on the new picture.
  std::vector<TransitionChoice> all = {Effect(0), Effect(4), Effect(-1)};
  for (int speed : {0, 1, 2, 3, 4, 9}) all.push_back(StarSand(speed));
  for (int direction : {0, 1, 2, 3, 6})
    for (int speed : {0, 1, 2, 3, 4, -2}) all.push_back(Wipe(direction, speed));
  for (int mode : {0, 1, 2, 3, 5})
    for (int speed : {0, 1, 4, 7}) all.push_back(Fade(mode, speed));
  return all;
}

std::string Describe(const TransitionChoice& c) {
  return "effect " + std::to_string(c.effect) + " star " + std::to_string(c.starSpeed) + " wipe " +
         std::to_string(c.wipeDirection) + "/" + std::to_string(c.wipeSpeed) + " fade " +
         std::to_string(c.fadeMode) + "/" + std::to_string(c.fadeSpeed);
}

class SlideTransition : public ::testing::Test {
 protected:
  std::mt19937 rng{20261214};
  // An odd width, so that rows are padded, and a count of pixels no speed divides evenly.
  Bitmap old = randomPhoto(37, 23, rng);
  Bitmap frame = randomPhoto(37, 23, rng);
};

TEST_F(SlideTransition, EveryStepOfEveryEffectMatchesTheLiteralForm) {
  for (const TransitionChoice& choice : AllChoices()) {
    SCOPED_TRACE(Describe(choice));
    const Playback fast = PlayFast(choice, old, frame);
    ExpectSameRuns(fast, PlayLiteral(choice, old, frame));
    EXPECT_TRUE(fast.completed);
    EXPECT_TRUE(fast.screen.samePixels(frame));
  }
}

// However early the show stops, the call returns false after exactly stopAt + 1 pauses with the
// whole new photo on screen. With no pauses, every stopAt is skipped.
TEST_F(SlideTransition, AStopAtAnyPauseLeavesTheWholeNewPhotoAndEndsThere) {
  for (const TransitionChoice& choice : AllChoices()) {
    const int pauses = static_cast<int>(PlayFast(choice, old, frame).recorder.pumps.size());
    for (int stopAt : {0, 1, 2, pauses / 2, pauses - 1}) {
      if (stopAt < 0 || stopAt >= pauses) continue;  // a plain cut never pauses
      SCOPED_TRACE(Describe(choice) + " stopped at " + std::to_string(stopAt));
      const Playback fast = PlayFast(choice, old, frame, stopAt);
      EXPECT_FALSE(fast.completed);
      EXPECT_EQ(fast.recorder.pumps.size(), size_t(stopAt) + 1);
      EXPECT_TRUE(fast.screen.samePixels(frame));
      ExpectSameRuns(fast, PlayLiteral(choice, old, frame, stopAt));
    }
  }
}

// The first star-sand pause comes before any pixel is copied, so the snapshot still shows the old
// picture, yet stopping there ends on the new one.
TEST_F(SlideTransition, StarSandStoppedDuringTheShuffleShowsTheNewPhotoWithoutARepaint) {
  const Playback run = PlayFast(StarSand(2), old, frame, 0);
  EXPECT_EQ(run.recorder.pumps, std::vector{TransitionPump::ProcessOnly});
  EXPECT_TRUE(run.recorder.shown[0].samePixels(old));
  EXPECT_TRUE(run.screen.samePixels(frame));
}

// starOrder must be a permutation of 0 to 850 and not left in order.
TEST_F(SlideTransition, StarSandShufflesEveryPixelExactlyOnce) {
  TransitionWork work;
  PlayFast(StarSand(2), old, frame, -1, &work);
  std::vector<uint32_t> order = work.starOrder;
  ASSERT_EQ(order.size(), 37u * 23u);
  std::vector<uint32_t> everyPixel(order.size());
  std::iota(everyPixel.begin(), everyPixel.end(), 0);
  EXPECT_NE(order, everyPixel);
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, everyPixel);
}

// 640 / 12 rounds up to 54, and the repeated edge adds one, giving 55. With 851 pixels, ten
// batches of 85 use 850, and the pixel left over costs no eleventh repaint.
TEST_F(SlideTransition, StepCountsFollowTheSpeedTables) {
  std::mt19937 local(3);
  const Bitmap wideOld = randomPhoto(640, 4, local), wideNew = randomPhoto(640, 4, local);
  const Bitmap even = randomPhoto(40, 25, local), evenOld = randomPhoto(40, 25, local);
  struct Case {
    TransitionChoice choice;
    const Bitmap *from, *to;
    int repaints;
  };
  const Case cases[] = {
      {Wipe(1, 0), &wideOld, &wideNew, 55},  // 640 / 12 rounded up, plus the repeated edge
      {Wipe(0, 4), &wideOld, &wideNew, 641},
      {Wipe(3, 0), &wideOld, &wideNew, 2},
      {StarSand(0), &evenOld, &even, 10},  // 1000 pixels in batches of 100
      {StarSand(4), &evenOld, &even, 1000},
      {StarSand(0), &old, &frame, 10},  // 851 pixels: batches of 85, one pixel left over
      {Fade(0, 0), &old, &frame, 9},
      {Fade(1, 0), &old, &frame, 17},
      {Fade(2, 0), &old, &frame, 9},
      {Fade(3, 0), &old, &frame, 8},
      {Effect(0), &old, &frame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.choice));
    const Playback run = PlayFast(c.choice, *c.from, *c.to);
    EXPECT_EQ(run.recorder.repaints(), c.repaints);
    EXPECT_TRUE(run.screen.samePixels(*c.to));
  }
}

// Fade-in only shows black at its first repaint, whatever the old picture held.
TEST_F(SlideTransition, FadeInOnlyCutsToBlackEvenFromAWhitePicture) {
  Bitmap white(37, 23);
  white.fill({255, 255, 255});
  const Playback run = PlayFast(Fade(2, 0), white, frame);
  ASSERT_FALSE(run.recorder.shown.empty());
  EXPECT_EQ(run.recorder.pumps[0], TransitionPump::RepaintAndProcess);
  Bitmap black(37, 23);
  black.fill({});
  EXPECT_TRUE(run.recorder.shown[0].samePixels(black));
}

TEST_F(SlideTransition, FadeOutAndInDimsTwoIdenticalPicturesHalfway) {
  Bitmap grey(3, 2);
  grey.fill({200, 100, 30});
  const int S = 32;
  const Playback run = PlayFast(Fade(0, 2), grey, grey);
  // One pause to keep the old picture, then the fade-in steps s = 0..S.
  ASSERT_EQ(run.recorder.shown.size(), size_t(S) + 2);
  // At s = 16 the new picture is down by 128 and the old one by 136: 72 + 64 for red, nothing
  // left of green and blue.
  EXPECT_EQ(run.recorder.shown[1 + S / 2].pixel(2, 1), (Rgb{136, 0, 0}));
  EXPECT_EQ(run.recorder.shown[1 + S].pixel(0, 0), (Rgb{200, 100, 30}));
}

// 411 pixels make a 1233-byte row, and 400 rows are enough to split the fade over two threads.
TEST(SlideTransitionLarge, BothCoresGiveTheLiteralFade) {
  // Large enough for the fade to split its rows over two threads, with an odd row length.
  std::mt19937 rng(11);
  const Bitmap old = randomPhoto(411, 400, rng), frame = randomPhoto(411, 400, rng);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ExpectSameRuns(PlayFast(Fade(mode, 0), old, frame), PlayLiteral(Fade(mode, 0), old, frame));
  }
}

// The old picture is 30x12 and the new one 20x16. Only the shared 20x12 area changes; columns 20
// to 29 keep the old pixels, and frame rows past 12 are ignored.
TEST(SlideTransitionSizes, PicturesOfDifferentSizesMeetOverTheAreaTheyShare) {
  std::mt19937 rng(5);
  const Bitmap old = randomPhoto(30, 12, rng), frame = randomPhoto(20, 16, rng);
  for (const TransitionChoice& choice : {Effect(0), StarSand(2), Wipe(1, 0), Fade(0, 0)}) {
    SCOPED_TRACE(Describe(choice));
    const Playback run = PlayFast(choice, old, frame);
    EXPECT_TRUE(run.completed);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 30; ++x)
        ASSERT_EQ(run.screen.pixel(x, y), x < 20 ? frame.pixel(x, y) : old.pixel(x, y))
            << x << "," << y;
  }
  Bitmap empty;
  // An empty screen has no area to share, so the run completes without a single pause.
  const Playback run = PlayFast(StarSand(2), empty, frame);
  EXPECT_TRUE(run.completed);
  EXPECT_TRUE(run.recorder.pumps.empty());
}

TEST(TransitionWorkTest, ShrinkGivesTheFullSizeMemoryBack) {
  std::mt19937 rng(9);
  const Bitmap old = randomPhoto(200, 100, rng), frame = randomPhoto(200, 100, rng);
  TransitionWork work;
  // After a fade and a star sand on 200x100, work holds a full old picture of at least 60000 bytes
  // and a 20000-entry order. shrink leaves a 1x1 picture and frees the order.
  PlayFast(Fade(1, 0), old, frame, -1, &work);
  PlayFast(StarSand(0), old, frame, -1, &work);
  EXPECT_GE(work.oldPicture.capacity(), 200u * 3 * 100);
  EXPECT_EQ(work.starOrder.size(), 200u * 100);
  work.shrink();
  EXPECT_EQ(work.oldPicture.width(), 1);
  EXPECT_EQ(work.oldPicture.height(), 1);
  EXPECT_LT(work.oldPicture.capacity(), 16u);
  EXPECT_EQ(work.starOrder.capacity(), 0u);
}

TEST(TransitionChoiceTest, ComesFromTheStoredSlideshowSettings) {
  AppSettings s;
  s.slideTransition = 3;
  s.starSandSpeed = 4;
  s.pageWipeDirection = 2;
  s.pageWipeSpeed = 1;
  s.fadeMode = 3;
  s.fadeSpeed = 0;
  // Each stored field maps straight onto one choice field, with no range check or remapping.
  const TransitionChoice c = TransitionChoice::fromSettings(s);
  EXPECT_EQ(
      std::vector({c.effect, c.starSpeed, c.wipeDirection, c.wipeSpeed, c.fadeMode, c.fadeSpeed}),
      std::vector({3, 4, 2, 1, 3, 0}));
}

}  // namespace
}  // namespace lumika
