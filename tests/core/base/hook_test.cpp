#include "core/base/hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumika {
namespace {

TEST(HookTest, EveryListenerIsToldInOrderUntilItsSubscriptionGoes) {
  Hook<const std::string&> hook;
  std::vector<std::string> told;
  HookSubscription first = hook.subscribe([&](const std::string& s) { told.push_back("1" + s); });
  {
    const HookSubscription second =
        hook.subscribe([&](const std::string& s) { told.push_back("2" + s); });
    hook("a");
  }
  hook("b");
  first.reset();
  hook("c");
  EXPECT_EQ(told, (std::vector<std::string>{"1a", "2a", "1b"}));
  EXPECT_TRUE(hook.empty());
}

TEST(HookTest, ASubscriptionMayOutliveItsHookAndMayMove) {
  HookSubscription kept;
  int told = 0;
  {
    Hook<> hook;
    HookSubscription s = hook.subscribe([&] { ++told; });
    kept = std::move(s);
    s.reset();  // the moved-from subscription no longer ends anything
    hook();
  }
  kept.reset();  // the hook is gone: nothing to end, nothing to crash
  EXPECT_EQ(told, 1);
}

TEST(HookTest, AListenerThatEndsAnotherDuringTheCallKeepsItFromBeingTold) {
  Hook<int> hook;
  std::vector<int> told;
  HookSubscription later;
  HookSubscription added;
  const HookSubscription first = hook.subscribe([&](int v) {
    told.push_back(v);
    later.reset();
    if (v == 1) added = hook.subscribe([&](int w) { told.push_back(100 + w); });
  });
  later = hook.subscribe([&](int v) { told.push_back(-v); });
  hook(1);  // the second listener went before its turn; the one added is told next time
  hook(2);
  EXPECT_EQ(told, (std::vector<int>{1, 2, 102}));
}

}  // namespace
}  // namespace lumika
