// Plug-ins the user added run in helper processes: one that crashes, aborts, hangs or eats
// memory costs the picture it was asked for, never the program; it is set aside for the run
// and for later starts until its file changes, the user is told once, and the next plug-in is
// asked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/plugins/spis.h"
#include "core/viewing/photo_decoder.h"
#include "support/plugin_folder.h"

namespace lumika {
namespace {

using test::PluginFolder;

struct Messages : SpiTroubleListener {
  void pluginTrouble(const std::string& message) override {
    std::lock_guard<std::mutex> guard(lock);
    told.push_back(message);
  }
  std::mutex lock;
  std::vector<std::string> told;
};

// One start of the program on the folder: the plug-ins searched, messages kept.
struct Start {
  // callLimit: how long a picture may take (a short one keeps the hanging case quick).
  explicit Start(const PluginFolder& data,
                 std::chrono::milliseconds callLimit = std::chrono::milliseconds(1500)) {
    SpiFolders folders{"", data.str(), data.str(), test::spiHostProgram(),
                       data.str() + "/Lumika2-spi-skip.dat", data.str() + "/Lumika2-spi-info.dat"};
    spis = std::make_unique<TSPIs>(folders);
    spis->Trouble = &messages;
    spis->CallTimeLimit = callLimit;
    spis->StartTimeLimit = std::chrono::milliseconds(1500);
    spis->SearchPlugins("*.spi");
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int i = 0; i < spis->count(); ++i)
      out.push_back(std::filesystem::path(spis->plugin(i).FileName()).filename().string());
    return out;
  }
  // The top-left pixel through the plug-in-capable load, or nullopt.
  std::optional<Rgb> pixel(const std::string& path) const {
    Bitmap b;
    if (!pluginCapableLoad(path, spis.get(), b).ok()) return std::nullopt;
    return b.pixel(0, 0);
  }
  Messages messages;
  std::unique_ptr<TSPIs> spis;
};

const Rgb kRed{255, 0, 0};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(IsolatedPlugins, AMisbehavingPluginCostsOnePictureAndIsSetAsideUntilItChanges) {
  struct Case {
    const char* plugin;
    const char* firstLine;  // of the message
  };
  const Case cases[] = {
      // The signal itself is not checked: a sanitizer build ends a crash with an abort.
      {"zbadcrash", "異常終了しました（シグナル "},
      {"zbadabort", "異常終了しました（シグナル 6）"},
      {"zbadloop", "10秒以上応答しないため"},
#if !defined(__SANITIZE_ADDRESS__)  // the helper's memory limit is off in a sanitizer build
      {"zbadhog", "異常終了しました（シグナル "},  // no 64 GB: the pointer it never checks
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    PluginFolder data;
    data.addTestPlugin("pic_red");
    const std::string bad = data.addTestPlugin(c.plugin);
    const std::string photo = data.dir().write("a.pic", "PIC").string();
    {
      Start first(data);
      ASSERT_EQ(first.names(), (std::vector<std::string>{"pic_red.spi", c.plugin + std::string(".spi")}));
      // The misbehaving plug-in is asked first; the program lives on and the next one reads it.
      EXPECT_EQ(first.pixel(photo), kRed);
      ASSERT_EQ(first.messages.told.size(), 1u);
      const std::string& told = first.messages.told[0];
      EXPECT_TRUE(contains(told, c.firstLine)) << told;
      EXPECT_TRUE(contains(told, "プラグイン：" + bad)) << told;
      EXPECT_TRUE(contains(told, "画像：" + photo)) << told;
      // Set aside: not asked again, not told again.
      EXPECT_TRUE(first.spis->plugin(1).setAside());
      EXPECT_EQ(first.pixel(data.dir().write("b.pic", "PIC").string()), kRed);
      EXPECT_EQ(first.messages.told.size(), 1u);
    }
    {
      Start second(data);
      EXPECT_EQ(second.names(), (std::vector<std::string>{"pic_red.spi"}));
      ASSERT_EQ(second.spis->refused().size(), 1u);
      EXPECT_EQ(second.spis->refused()[0].path, bad);
      ASSERT_EQ(second.messages.told.size(), 1u);
      EXPECT_TRUE(contains(second.messages.told[0], bad)) << second.messages.told[0];
      EXPECT_EQ(second.pixel(photo), kRed);
    }
    {
      Start third(data);  // skipped again, without a word
      EXPECT_EQ(third.names(), (std::vector<std::string>{"pic_red.spi"}));
      EXPECT_TRUE(third.messages.told.empty());
    }
    // A new version of the plug-in file is tried again; with nothing set aside, no record.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, bad.c_str(), times, 0), 0);
    {
      Start fourth(data);
      EXPECT_EQ(fourth.names().size(), 2u);
      EXPECT_TRUE(fourth.messages.told.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(data.dir().path() / "Lumika2-spi-skip.dat"));
  }
}

TEST(IsolatedPlugins, OneThatCannotBeLoadedWholeIsListedWithTheReasonAndNeverRun) {
  PluginFolder data;
  data.addTestPlugin("pic_red");
  const std::string bad = data.addTestPlugin("zbadunresolved");
  Start start(data);
  EXPECT_EQ(start.names(), (std::vector<std::string>{"pic_red.spi"}));
  ASSERT_EQ(start.spis->refused().size(), 1u);
  const std::string& reason = start.spis->refused()[0].reason;
  EXPECT_TRUE(contains(reason, "必要なライブラリまたは関数がないため使用できません")) << reason;
  EXPECT_TRUE(contains(reason, "lumika_test_missing_function")) << reason;
  EXPECT_EQ(start.pixel(data.dir().write("a.pic", "PIC").string()), kRed);
  EXPECT_TRUE(start.messages.told.empty());
}

TEST(IsolatedPlugins, OneThatCrashesAsItLoadsIsSetAsideAndToldOnce) {
  PluginFolder data;
  data.addTestPlugin("pic_red");
  const std::string bad = data.addTestPlugin("zbadloadcrash");
  {
    Start start(data);
    EXPECT_EQ(start.names(), (std::vector<std::string>{"pic_red.spi"}));
    ASSERT_EQ(start.messages.told.size(), 1u);
    EXPECT_TRUE(contains(start.messages.told[0], bad));
    ASSERT_EQ(start.spis->refused().size(), 1u);
    EXPECT_EQ(start.spis->refused()[0].reason, "読み込み中に異常終了したため使用していません");
  }
  Start again(data);
  EXPECT_EQ(again.names(), (std::vector<std::string>{"pic_red.spi"}));
  EXPECT_TRUE(again.messages.told.empty());
  ASSERT_EQ(again.spis->refused().size(), 1u);
  EXPECT_TRUE(contains(again.spis->refused()[0].reason, "以前に異常終了したため"));
}

// A slow picture holds one helper; a second caller gets a helper of its own meanwhile, and
// pictures through helpers equal the plug-in's own.
TEST(IsolatedPlugins, ASlowPictureDoesNotHoldTheOtherCallers) {
  PluginFolder data;
  data.addTestPlugin("zbadslow");
  Start start(data, std::chrono::milliseconds(10000));
  ASSERT_EQ(start.names(), (std::vector<std::string>{"zbadslow.spi"}));
  const std::string slow = data.dir().write("slow.pic", "PICSLOW").string();
  const std::string quick = data.dir().write("quick.pic", "PIC").string();
  ASSERT_EQ(start.pixel(quick), (Rgb{0, 255, 0}));  // a helper is up
  std::atomic<bool> slowDone{false};
  std::thread slowCaller([&] {
    EXPECT_EQ(start.pixel(slow), (Rgb{0, 255, 0}));
    slowDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(start.pixel(quick), (Rgb{0, 255, 0}));
  EXPECT_FALSE(slowDone.load()) << "the quick pictures waited for the slow one";
  slowCaller.join();
  EXPECT_TRUE(start.messages.told.empty());
}

// What the helpers said is kept: a later start asks none about an unchanged plug-in file
// (helpers then start at the first picture), and asks again about a changed one.
TEST(IsolatedPlugins, AStartAsksHelpersOnlyAboutNewOrChangedPlugins) {
  PluginFolder data;
  const std::string red = data.addTestPlugin("pic_red");
  data.addTestPlugin("zbadunresolved");
  const std::string info = data.str() + "/Lumika2-spi-info.dat";
  auto search = [&](const std::string& host) {
    auto spis = std::make_unique<TSPIs>(
        SpiFolders{"", data.str(), data.str(), host, "", info});
    spis->SearchPlugins("*.spi");
    return spis;
  };
  { search(test::spiHostProgram()); }
  ASSERT_TRUE(std::filesystem::exists(info));
  {
    // No helper program at all: the search still knows both files.
    auto known = search(data.str() + "/no-such-helper");
    ASSERT_EQ(known->count(), 1);
    EXPECT_EQ(known->plugin(0).Description(), "red");
    EXPECT_EQ(known->plugin(0).Filters(), (std::vector<std::string>{"*.pic;*.pi2"}));
    ASSERT_EQ(known->refused().size(), 1u);
    EXPECT_TRUE(contains(known->refused()[0].reason, "lumika_test_missing_function"));
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, red.c_str(), times, 0), 0);
  auto changed = search(data.str() + "/no-such-helper");
  EXPECT_EQ(changed->count(), 0);
  ASSERT_EQ(changed->refused().size(), 2u);
  EXPECT_TRUE(contains(changed->refused()[0].reason, "lumika2-spi-host"));
}

// A thumbnail thread runs at idle priority; a helper it needs still runs at the normal one
// (a process keeps the priority it was started with).
TEST(IsolatedPlugins, AHelperNeededByAnIdleThreadRunsAtNormalPriority) {
  PluginFolder data;
  data.addTestPlugin("zbadpolicy");
  Start start(data);
  const std::string photo = data.dir().write("a.pic", "PIC").string();
  std::optional<Rgb> seen;
  std::thread idle([&] {
    sched_param none{};
    ASSERT_EQ(sched_setscheduler(0, SCHED_IDLE, &none), 0);
    seen = start.pixel(photo);
  });
  idle.join();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->b, SCHED_OTHER);
}

TEST(IsolatedPlugins, WithoutTheHelperProgramPluginsAreListedAsUnusable) {
  PluginFolder data;
  data.addTestPlugin("pic_red");
  SpiFolders folders{"", data.str(), data.str(), data.str() + "/no-such-helper"};
  TSPIs spis(folders);
  spis.SearchPlugins("*.spi");
  EXPECT_EQ(spis.count(), 0);
  ASSERT_EQ(spis.refused().size(), 1u);
  EXPECT_TRUE(contains(spis.refused()[0].reason, "lumika2-spi-host")) << spis.refused()[0].reason;
}

}  // namespace
}  // namespace lumika
