/*
 * Drives the sharpness, colour-effect and histogram commands against a recording main window and a
 * scripted prompter. The tests then check the settings the commands leave, the windows they show
 * and the order of the host calls. RecordingHost turns each host call into a log string, so a test
 * can compare the whole sequence or only its tail. The prompter answers from a queue, where the
 * tests use 1 for yes and 2 for no, and it records the kind and lines of each window it shows. The
 * fixture gives every test a fresh host and prompter, while the table tests build their own for
 * each case.
 */
#include "core/viewing/effect_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scripted_prompter.h"

namespace lumika {
namespace {

using test::ScriptedPrompter;
using test::ShownWindow;

// A main window that writes down what the commands ask of it.
class RecordingHost : public ViewerHost {
 public:
  // Left at its defaults: the expected log strings show a start of sharpness 12, colour effect 1
  // and histogram mode 0, and the tests set quality mode 1 to get fast mode.
  AppSettings s;
  DisplayedPhoto photo;
  bool panorama = false;
  bool histogram = false;
  // The histogram click table sets this false to check that no drawing starts.
  bool isReady = true;
  // Every host call appends one entry here, in call order; tests compare it whole, by its last
  // entries, or by searching it.
  std::vector<std::string> log;

  AppSettings& settings() override { return s; }
  void saveSettings() override {
    // Records all three saved values so a test can see which settings had changed by the time of
    // saving, e.g. "save sharpness=8 effect=1 histogram=0" after choosing 8 in fast mode.
    log.push_back("save sharpness=" + std::to_string(s.sharpness) + " effect=" +
                  std::to_string(s.colourEffect) + " histogram=" + std::to_string(s.histogramMode));
  }
  void refreshModeCaptions() override { log.push_back("captions"); }
  void repaint() override { log.push_back("repaint"); }
  void checkEffectMenu(int effect) override {
    log.push_back("check effect " + std::to_string(effect));
  }
  void checkSharpnessMenu(int level) override {
    log.push_back("check sharpness " + std::to_string(level));
  }
  void setQualityMode(int mode) override {
    s.qualityMode = mode;
    // Also logs the photo's own sharpness at the moment of the switch: "own=6" shows that the
    // quality switch came before the photo's own level was released to 0.
    log.push_back("quality " + std::to_string(mode) + " own=" + std::to_string(photo.sharpness));
  }
  // Returns nullptr until showPhoto has run; tests that never call it expect the commands to save
  // only, with no render and no question.
  DisplayedPhoto* displayedPhoto() override { return photo.shown() ? &photo : nullptr; }
  bool panoramaMode() override { return panorama; }
  void rerender() override {
    // Logs the levels a render would use once the photo's own values are combined with the global
    // ones, e.g. "rerender sharpness=12 effect=1" after the photo's own level is released.
    log.push_back("rerender sharpness=" + std::to_string(effectiveSharpness(&photo, s.sharpness)) +
                  " effect=" + std::to_string(effectiveEffect(&photo, s.colourEffect)));
  }
  void sharpenOnly() override { log.push_back("sharpen"); }
  bool histogramShown() override { return histogram; }
  void drawHistogram() override { log.push_back("histogram"); }
  void setBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
  bool ready() override { return isReady; }

  void showPhoto() { photo.fileName = "a.jpg"; }
  bool logged(const std::string& what) const {
    return std::find(log.begin(), log.end(), what) != log.end();
  }
  // A quality switch counts as well, because the tests treat the switch itself as the render with
  // the new level.
  bool renderedAnything() const {
    return std::any_of(log.begin(), log.end(), [](const std::string& l) {
      return l.starts_with("rerender") || l == "sharpen" || l.starts_with("quality");
    });
  }
};

// Expected lines of the fast-mode question for sharpness; the next three are the own-sharpness
// question and the matching pair for effects, compared line for line with what the prompter
// recorded.
const MessageLines kSharpnessFast = {"現在「高速モード」になっています。",
                                     "シャープネスの設定は、「高画質モード」で反映されます。",
                                     "「高画質モード」に切り替えます。"};
const MessageLines kOwnSharpness = {"現在表示中の写真は「個別にシャープネスが設定」",
                                    "されています。この写真の「個別シャープネス設定」",
                                    "を解除して、全体のシャープネス設定が反映される",
                                    "ようにしますか？"};
const MessageLines kEffectFast = {"現在「高速モード」になっています。",
                                  "画質効果の設定は、「高画質モード」で反映されます。",
                                  "「高画質モード」に切り替えます。"};
const MessageLines kOwnEffect = {"現在表示中の写真は「個別に画質効果が設定」",
                                 "されています。この写真の「個別の画質効果設定」",
                                 "を解除して、全体の画質効果設定が反映される", "ようにしますか？"};

class EffectCommands : public ::testing::Test {
 protected:
  RecordingHost host;
  ScriptedPrompter prompter;
};

TEST_F(EffectCommands, FastModeAnsweredNoKeepsTheNewLevelWithoutRendering) {
  host.s.qualityMode = 1;
  host.s.sharpness = 12;
  host.showPhoto();
  // A single queued answer: 2 declines the switch to high quality, so the new level is only kept
  // and saved.
  prompter.answers = {2};
  ChooseSharpness(host, prompter, 8);
  EXPECT_EQ(host.s.sharpness, 8);
  EXPECT_EQ(host.s.qualityMode, 1);
  // Exact order: menu check, captions, repaint, then save, with no render anywhere since fast mode
  // stays on.
  EXPECT_EQ(host.log, (std::vector<std::string>{"check sharpness 8", "captions", "repaint",
                                                "save sharpness=8 effect=1 histogram=0"}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, ShownWindow::kYesNo);
  EXPECT_EQ(prompter.shown[0].lines, kSharpnessFast);
}

TEST_F(EffectCommands, FastModeAnsweredYesSwitchesToHighQualityAndRendersOnce) {
  host.s.qualityMode = 1;
  host.showPhoto();
  prompter.answers = {1};
  ChooseSharpness(host, prompter, 4);
  EXPECT_EQ(host.s.qualityMode, 0);
  // own=0 because this photo has no level of its own, so only one question is asked.
  EXPECT_TRUE(host.logged("quality 0 own=0"));
  // The switch rendered with the new level; nothing else changed after it.
  EXPECT_FALSE(host.logged("sharpen"));
  EXPECT_EQ(std::count_if(host.log.begin(), host.log.end(),
                          [](const std::string& l) { return l.starts_with("rerender"); }),
            0);
  EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(EffectCommands, FastModeYesThenReleasingTheOwnLevelRendersAgain) {
  host.s.qualityMode = 1;
  host.showPhoto();
  host.photo.sharpness = 6;
  // Two yeses: the first leaves fast mode, the second releases the photo's own level 6.
  prompter.answers = {1, 1};
  ChooseSharpness(host, prompter, 16);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].lines, kOwnSharpness);
  EXPECT_EQ(host.photo.sharpness, 0);
  EXPECT_TRUE(host.logged("quality 0 own=6"));
  // The second render is wrapped in busy and idle and uses the new global 16, because the own
  // level is now 0.
  EXPECT_EQ(host.log.back(), "idle");
  EXPECT_TRUE(host.logged("rerender sharpness=16 effect=1"));
}

TEST_F(EffectCommands, OwnSharpnessKeptWhenAnsweredNo) {
  host.showPhoto();
  host.photo.sharpness = 4;
  prompter.answers = {2};
  ChooseSharpness(host, prompter, 8);
  EXPECT_EQ(host.photo.sharpness, 4);
  EXPECT_EQ(host.s.sharpness, 8);
  // Not in fast mode, so answering no to the release leaves nothing to redraw, yet the global
  // level 8 is still saved.
  EXPECT_FALSE(host.renderedAnything());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, kOwnSharpness);
}

TEST_F(EffectCommands, OwnSharpnessReleasedRendersWithTheGlobalLevel) {
  host.showPhoto();
  host.photo.sharpness = 4;
  host.s.sharpness = 12;
  prompter.answers = {1};
  ChooseSharpness(host, prompter, 12);  // same global level: the own one still changes
  EXPECT_EQ(host.photo.sharpness, 0);
  // Saving comes before the render: the log ends with the busy, rerender, idle wrapper.
  EXPECT_EQ(std::vector<std::string>(host.log.end() - 3, host.log.end()),
            (std::vector<std::string>{"busy", "rerender sharpness=12 effect=1", "idle"}));
}

TEST_F(EffectCommands, UnsharpenedPictureIsSharpenedInPlace) {
  // No case has an own level or fast mode, so no question is asked and only the render choice
  // differs by from, to and panorama.
  struct Case {
    int from, to;
    bool panorama;
    const char* expected;  // last render step, or "" for none
  } cases[] = {
      {0, 16, false, "sharpen"},                          // nothing to undo
      {0, 16, true, "rerender sharpness=16 effect=1"},    // panels are drawn anew
      {12, 16, false, "rerender sharpness=16 effect=1"},  // the old sharpening must go
      {12, 0, false, "rerender sharpness=0 effect=1"},
      {12, 12, false, ""},  // nothing changed
  };
  for (const Case& c : cases) {
    RecordingHost h;
    ScriptedPrompter p;
    h.showPhoto();
    h.s.sharpness = c.from;
    h.panorama = c.panorama;
    ChooseSharpness(h, p, c.to);
    EXPECT_TRUE(p.shown.empty());
    // log.size() - 2 is the step just before the closing "idle".
    if (*c.expected) {
      EXPECT_EQ(h.log[h.log.size() - 2], c.expected) << c.from << "->" << c.to;
    } else {
      EXPECT_FALSE(h.renderedAnything()) << c.from << "->" << c.to;
    }
  }
}

TEST_F(EffectCommands, NoPhotoShownOnlySavesAndAsksNothing) {
  ChooseSharpness(host, prompter, 6);
  ChooseEffect(host, prompter, 3);
  EXPECT_FALSE(host.renderedAnything());
  EXPECT_TRUE(prompter.shown.empty());
  // Both calls save with no photo shown: the last save holds the sharpness from the first call and
  // the effect from the second.
  EXPECT_EQ(host.log.back(), "save sharpness=6 effect=3 histogram=0");
}

TEST_F(EffectCommands, EffectQuestionsAndRender) {
  host.showPhoto();
  host.photo.effect = 2;
  // The photo's own effect 2 triggers the release question; answering no keeps it and skips the
  // render, even though the global effect becomes 3.
  prompter.answers = {2};
  ChooseEffect(host, prompter, 3);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, kOwnEffect);
  EXPECT_EQ(host.photo.effect, 2);
  EXPECT_FALSE(host.renderedAnything());

  // Yes this time: the own effect goes to 0, and the render uses the chosen global effect 0 with
  // the default sharpness 12.
  prompter.answers = {1};
  ChooseEffect(host, prompter, 0);
  EXPECT_EQ(host.photo.effect, 0);
  EXPECT_EQ(host.log[host.log.size() - 2], "rerender sharpness=12 effect=0");

  // Normal to chrome without own effect renders at once; choosing chrome again does not.
  ChooseEffect(host, prompter, 1);
  EXPECT_EQ(host.log[host.log.size() - 2], "rerender sharpness=12 effect=1");
  const size_t before = host.log.size();
  // The effect is already 1, so nothing changed and no rerender may follow this point.
  ChooseEffect(host, prompter, 1);
  EXPECT_FALSE(std::any_of(host.log.begin() + before, host.log.end(),
                           [](const std::string& l) { return l.starts_with("rerender"); }));
}

TEST_F(EffectCommands, EffectInFastMode) {
  host.s.qualityMode = 1;
  host.showPhoto();
  prompter.answers = {2};
  // Declining fast mode still saves effect 2 but renders nothing.
  ChooseEffect(host, prompter, 2);
  EXPECT_EQ(host.s.colourEffect, 2);
  EXPECT_FALSE(host.renderedAnything());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, kEffectFast);

  prompter.answers = {1};
  // Accepting sets quality 0; the switch is the only render, so no separate rerender follows it.
  ChooseEffect(host, prompter, 3);
  EXPECT_EQ(host.s.qualityMode, 0);
  EXPECT_TRUE(host.logged("quality 0 own=0"));
  EXPECT_FALSE(std::any_of(host.log.begin(), host.log.end(),
                           [](const std::string& l) { return l.starts_with("rerender"); }));
}

TEST(EffectCycles, Orders) {
  // Effects cycle 0, 1, 2 and back to 0; 3 is only ever left, going to 0.
  EXPECT_EQ(nextEffect(0), 1);
  EXPECT_EQ(nextEffect(1), 2);
  EXPECT_EQ(nextEffect(2), 0);
  EXPECT_EQ(nextEffect(3), 0);
  // Sharpness cycles 0 → 16 → 12 → 0, and every other level drops to 0.
  for (int level : {4, 6, 8, 10, 12}) EXPECT_EQ(nextSharpness(level), 0) << level;
  EXPECT_EQ(nextSharpness(16), 12);
  EXPECT_EQ(nextSharpness(0), 16);
}

TEST_F(EffectCommands, CyclesCheckTheMenuAndRunTheSharedBody) {
  host.showPhoto();
  host.s.colourEffect = 3;
  // Cycling first checks the new item in the menu, then runs the same body as choosing it: from 3
  // it goes to 0 and renders.
  CycleEffect(host, prompter);
  EXPECT_EQ(host.s.colourEffect, 0);
  EXPECT_EQ(host.log.front(), "check effect 0");
  EXPECT_EQ(host.log[host.log.size() - 2], "rerender sharpness=12 effect=0");

  host.log.clear();
  host.s.sharpness = 0;
  CycleSharpness(host, prompter);
  EXPECT_EQ(host.s.sharpness, 16);
  EXPECT_EQ(host.log.front(), "check sharpness 16");
  EXPECT_EQ(host.log[host.log.size() - 2], "sharpen");  // was none
  // The next two cycles walk 16 to 12 and then 12 to 0.
  CycleSharpness(host, prompter);
  EXPECT_EQ(host.s.sharpness, 12);
  CycleSharpness(host, prompter);
  EXPECT_EQ(host.s.sharpness, 0);
}

TEST_F(EffectCommands, HistogramAutomaticInFastModeExplains) {
  host.s.qualityMode = 1;
  host.showPhoto();
  // In fast mode the automatic mode is still saved, but nothing is drawn, and a plain message
  // rather than a yes/no question explains why.
  SetHistogramAutomatic(host, prompter);
  EXPECT_EQ(host.s.histogramMode, 1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"save sharpness=12 effect=1 histogram=1"}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, ShownWindow::kMessage);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"現在、高速モードになっています。", "高速モードの際、ヒストグラム表示は",
                          "常に手動表示（クリックで表示）になります。"}));
}

TEST_F(EffectCommands, HistogramAutomaticDrawsWhenMissing) {
  SetHistogramAutomatic(host, prompter);  // no photo
  EXPECT_FALSE(host.logged("histogram"));
  host.showPhoto();
  host.histogram = true;
  // The histogram is already shown, so setting automatic does not draw it again.
  SetHistogramAutomatic(host, prompter);
  EXPECT_FALSE(host.logged("histogram"));
  host.histogram = false;
  SetHistogramAutomatic(host, prompter);
  EXPECT_TRUE(host.logged("histogram"));
  EXPECT_TRUE(prompter.shown.empty());

  SetHistogramOnClick(host);
  EXPECT_EQ(host.s.histogramMode, 0);
  EXPECT_EQ(host.log.back(), "save sharpness=12 effect=1 histogram=0");
}

TEST_F(EffectCommands, HistogramClickNeedsAPhotoAndNoHistogram) {
  struct Case {
    bool ready, photo, shown, panorama, draws;
  } cases[] = {{true, true, false, false, true},
               {false, true, false, false, false},
               {true, false, false, false, false},
               {true, true, true, false, false},
               {true, true, false, true, false}};
  // Only the first case draws; each other case turns off one condition: ready, a photo shown, the
  // histogram hidden, or panorama off.
  for (const Case& c : cases) {
    RecordingHost h;
    h.isReady = c.ready;
    if (c.photo) h.showPhoto();
    h.histogram = c.shown;
    h.panorama = c.panorama;
    HistogramAreaClick(h);
    const std::vector<std::string> drawn = {"busy", "histogram", "idle"};
    // A click that does not draw leaves the log empty, without even busy and idle.
    EXPECT_EQ(h.log, c.draws ? drawn : std::vector<std::string>());
  }
}

TEST(SharpnessExplanation, Lines) {
  ScriptedPrompter prompter;
  // Needs no host: it only shows one message through the prompter.
  ShowSharpnessExplanation(prompter);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, ShownWindow::kMessage);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"「Lumika２」では、表示の際にシャープネスを掛けるため",
                          "元の写真ファイルを書き換えることなく、シャープな表示",
                          "での鑑賞が可能です。"}));
}

}  // namespace
}  // namespace lumika
